// Every calculation page as a person sees it, held against a committed
// screen reference (tests/calc/screens/NAME.txt): the question pages, the
// result pages, the schedule's pages, INFO, and each error message, each as
// the screen stands at the wait where the keys run out.
// DEBTRIX_UPDATE_SCREENS=1 writes the references afresh for review.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/question_probe.h"
#include "support/run_program.h"
#include "support/screen_reference.h"

namespace debtrix {
namespace {

using testing::AskFromMenu;
using testing::MatchesScreenReference;
using testing::RunScripted;
using testing::ScriptedPlatform;

struct PageCase {
  const char* name;  // the reference's name
  int menu_option;
  std::vector<std::string> answers;  // each ended with Enter
  std::string then = "";             // keys typed after the answers
  std::vector<Key> extended = {};    // extended keys after those
  long printer_fails_after = -1;
  PrinterStatus printer_status = PrinterStatus::IoError;
};

void Check(const PageCase& c) {
  SCOPED_TRACE(c.name);
  ScriptedPlatform platform;
  platform.fail_after = c.printer_fails_after;
  platform.fail_status = c.printer_status;
  AskFromMenu(platform, c.menu_option, c.answers);
  platform.Type(c.then);
  for (Key key : c.extended) platform.Press(key);
  RunScripted(platform);
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_TRUE(MatchesScreenReference(platform.last_presented, "calc", c.name));
}

const Key kRight = Key::Extended(scan::kRight);
const Key kEnter = Key::Char(13);

TEST(PageScreens, QuestionPagesAtTheirFirstQuestion) {
  const PageCase cases[] = {
      {"loan_analysis_questions", 1, {}}, {"regular_payment_questions", 2, {}},
      {"final_payment_questions", 3, {}}, {"remaining_balance_questions", 4, {}},
      {"loan_term_questions", 5, {}},     {"mortgage_questions", 6, {}},
  };
  for (const PageCase& c : cases) Check(c);
}

TEST(PageScreens, QuestionPagesWithEveryAnswerButTheLast) {
  const PageCase cases[] = {
      {"loan_analysis_answered", 1, {"100000", "", "360"}},
      {"regular_payment_answered", 2, {"30", "10", "12"}},
      {"final_payment_answered", 3, {"30", "10", "877.57", "12"}},
      {"remaining_balance_answered", 4, {"12", "12", "900", "10000", "3"}},
      {"loan_term_answered", 5, {"100000", "12", "1028.61"}},
      {"mortgage_answered", 6, {"100000", "12"}},
  };
  for (const PageCase& c : cases) Check(c);
}

TEST(PageScreens, ResultPagesAtTheirBar) {
  const PageCase cases[] = {
      {"loan_analysis_result", 1, {"100000", "", "360", "12"}},
      {"regular_payment_result", 2, {"30", "10", "12", "100000"}},
      {"final_payment_result", 3, {"30", "10", "877.57", "12", "100000"}},
      {"remaining_balance_result", 4, {"12", "12", "900", "10000", "3", "1"}},
      {"loan_term_result", 5, {"100000", "12", "1028.61", "12"}},
      // The mortgage summary under the schedule question.
      {"mortgage_result", 6, {"100000", "12", "30"}},
  };
  for (const PageCase& c : cases) Check(c);
}

TEST(PageScreens, ScheduleQuestionsPagesAndClosingBar) {
  const PageCase cases[] = {
      {"schedule_output_question", 6, {"100000", "12", "30"}, "y"},
      {"schedule_first_page", 6, {"100000", "12", "30"}, "y1"},
      {"schedule_second_page", 6, {"100000", "12", "30"}, "y1\r"},
      // Twelve payments: one page, the last payment and the closing bar.
      {"schedule_last_page", 6, {"10000", "9", "1"}, "y1"},
  };
  for (const PageCase& c : cases) Check(c);
}

TEST(PageScreens, InfoFromAResultPageAndTheBarAgain) {
  Check({"info_from_result", 2, {"30", "10", "12", "100000"}, "", {kRight, kRight, kEnter}});
}

TEST(PageScreens, EachErrorMessage) {
  const PageCase cases[] = {
      {"error_refused_answer", 2, {"abc"}},
      {"error_more_than_one_variable", 1, {"100000", "", "", "12"}},
      {"error_inconsistent_data", 5, {"100000", "12", "1000", "12"}},
      {"error_overflow", 5, {"100000", "12", "1E38", "1E38"}},
      {"error_division_by_zero", 2, {"30", "-1200", "12", "100000"}},
      {"error_illegal_function", 5, {"100000", "12", "1000", "-1200"}},
      {"error_printer", 6, {"100000", "12", "30"}, "y2", {}, 200, PrinterStatus::IoError},
      {"error_printer_out_of_paper",
       6,
       {"100000", "12", "30"},
       "y2",
       {},
       200,
       PrinterStatus::PaperOut},
      // A time-out has no message: the trap waits on the bare band.
      {"error_printer_time_out", 6, {"100000", "12", "30"}, "y2", {}, 200, PrinterStatus::TimeOut},
  };
  for (const PageCase& c : cases) Check(c);
}

}  // namespace
}  // namespace debtrix
