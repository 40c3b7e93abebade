// The loan term driven from start-up as a user types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/question_probe.h"
#include "support/run_program.h"

namespace debtrix {
namespace {

using testing::AskFromMenu;
using testing::CellsUtf8;
using testing::kBar;
using testing::kDivision;
using testing::kIllegal;
using testing::kOverflow;
using testing::kRefusal;
using testing::Outcome;
using testing::Prompt;
using testing::RunScripted;
using testing::ScriptedPlatform;

constexpr const char* kInconsistent =
    "Data inconsistant with problem-Please press ENTER key to Reenter Data";

// Option 5 of the main menu, then the answers, each ended with Enter.
void Ask(ScriptedPlatform& platform, const std::vector<std::string>& answers) {
  AskFromMenu(platform, 5, answers);
}

void Place(std::vector<std::string>& rows, int row, int column, const std::string& text) {
  rows[row - 1].replace(column - 1, text.size(), text);
}

// The four questions: row and prompt, all at column 15.
constexpr Prompt kPrompts[] = {
    {9, "Enter the amount of the loan principal:  $"},
    {11, "Enter number of payments made each year: "},
    {13, "Enter the amount of each regular payment:"},
    {15, "Enter the annual interest rate:          "},
};
const std::vector<std::string> kValid = {"100000", "12", "1028.61", "12"};

// Where the run stands once `probe` is typed as answer `index`, the answers
// before it valid ones.
std::string AfterAnswer(size_t index, const std::string& probe) {
  return testing::AfterAnswer({5, kPrompts, kValid, false}, index, probe);
}

TEST(LoanTermScenario, EveryQuestionRefusesZeroAndTakesTheWholeLine) {
  struct Case {
    size_t index;
    const char* probe;
    const char* outcome;
  };
  const Case cases[] = {
      {0, "0", "refused"},
      {1, "0", "refused"},
      {2, "0", "refused"},
      {3, "0", "refused"},
      {0, "1,5", "next question"},
      {1, "1,5", "next question"},
      {2, "1,5", "next question"},
      // The figures are read only once all four are answered.
      {0, "1E36k", "next question"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index + 1) + ": " + c.probe);
    EXPECT_EQ(AfterAnswer(c.index, c.probe), c.outcome);
  }
}

TEST(LoanTermScenario, ResultPageAndItsPrintout) {
  ScriptedPlatform platform;
  Ask(platform, {"100k", "12", "1028.61", "12"});
  platform.Extended(scan::kRight).Enter();  // PRINT
  RunScripted(platform);

  std::vector<std::string> page(25, std::string(80, ' '));
  Place(page, 4, 49, "Calculate Loan Term");
  Place(page, 5, 40, std::string(39, '-'));
  Place(page, 6, 42, "For a loan of $100k at");
  Place(page, 7, 42, "12% interest with 12 payments per");
  Place(page, 8, 42, "year, the number of $1028.61 payments");
  Place(page, 9, 42, "necessary to pay the loan is  360");
  Place(page, 10, 42, "or 30.0 years.");
  ASSERT_EQ(platform.screen_prints.size(), 1u);
  EXPECT_EQ(platform.screen_prints[0], page);

  // After the print the page is back in its window, the bar waiting.
  const Screen& s = platform.last_presented;
  for (int row = 5; row <= 10; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(CellsUtf8(s, row, 40, 78), page[row - 1].substr(39, 39));
  }
  EXPECT_EQ(CellsUtf8(s, 4, 49, 67), "Calculate Loan Term");
  EXPECT_EQ(s.At(4, 49).attribute, 0x0F);
  EXPECT_EQ(s.At(10, 44).attribute, 0x07);
  EXPECT_EQ(s.At(10, 45).attribute, 0x0F);
  EXPECT_EQ(s.At(10, 48).attribute, 0x0F);
  EXPECT_EQ(s.At(10, 49).attribute, 0x07);
}

TEST(LoanTermScenario, RefusedCountAsksThePrincipalAgain) {
  ScriptedPlatform refused;
  Ask(refused, {"100000", "twelve"});
  RunScripted(refused);
  EXPECT_EQ(CellsUtf8(refused.last_presented, 22, 2, 64), kRefusal);

  ScriptedPlatform again;
  Ask(again, {"100000", "twelve", ""});
  RunScripted(again);
  EXPECT_EQ(again.last_presented.cursor_row(), 9);
  EXPECT_EQ(again.last_presented.cursor_column(), 57);

  // A refused payment, by contrast, asks only the payment again.
  ScriptedPlatform finished;
  Ask(finished, {"100000", "twelve", "", "200000", "12", "0", "", "2057.22", "12"});
  RunScripted(finished);
  const Screen& s = finished.last_presented;
  EXPECT_EQ(std::count(finished.tones.begin(), finished.tones.end(), testing::ToneCall{40, 10}), 2);
  EXPECT_EQ(CellsUtf8(s, 6, 42, 65), "For a loan of $200000 at");
  EXPECT_EQ(CellsUtf8(s, 9, 42, 74), "necessary to pay the loan is  360");
}

TEST(LoanTermScenario, PaymentThatCannotPayTheInterestStartsThePageAgain) {
  ScriptedPlatform refused;
  Ask(refused, {"100000", "12", "1000", "12"});
  RunScripted(refused);
  EXPECT_EQ(CellsUtf8(refused.last_presented, 22, 2, 70), kInconsistent);

  // Any key goes on: the question window is drawn afresh and all is asked again.
  ScriptedPlatform again;
  Ask(again, {"100000", "12", "1000", "12"});
  again.Type(" ");
  RunScripted(again);
  const Screen& s = again.last_presented;
  EXPECT_EQ(s.cursor_row(), 9);
  EXPECT_EQ(s.cursor_column(), 57);
  EXPECT_EQ(CellsUtf8(s, 11, 15, 68), std::string(54, ' '));
  EXPECT_EQ(CellsUtf8(s, 7, 15, 42), "Debtrix- Calculate Loan Term");

  ScriptedPlatform finished;
  Ask(finished, {"100000", "12", "1000", "12"});
  finished.Type(" ");
  for (const char* answer : {"100000", "12", "1000.01", "12"}) finished.Type(answer).Enter();
  RunScripted(finished);
  EXPECT_EQ(CellsUtf8(finished.last_presented, 9, 42, 75), "necessary to pay the loan is  1157");
  EXPECT_EQ(CellsUtf8(finished.last_presented, 10, 42, 55), "or 96.4 years.");
}

TEST(LoanTermScenario, CountBeyondAWholeNumberOverflowsAfterTheEcho) {
  ScriptedPlatform platform;
  Ask(platform, {"100000", "12", "0.1", "0.001"});
  RunScripted(platform);
  const Screen& s = platform.last_presented;
  EXPECT_EQ(CellsUtf8(s, 22, 2, 66),
            "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu");
  EXPECT_EQ(CellsUtf8(s, 8, 42, 74), "year, the number of $0.1 payments");
  EXPECT_EQ(CellsUtf8(s, 9, 42, 78), std::string(37, ' '));
}

TEST(LoanTermScenario, AwkwardAnswersEndInAResultOrAMessage) {
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  const Case cases[] = {
      {{"100000", "12", "1E38", "1E38"}, kOverflow}, {{"100000", "12", "1000", "-1200"}, kIllegal},
      {{"100000", "12", "1000", "1E-7"}, kDivision}, {{"-100000", "12", "1000", "12"}, kBar},
      {{"100000", "12", "100000000", "12"}, kBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0] + " " + c.answers[2] + " " + c.answers[3]);
    ScriptedPlatform platform;
    Ask(platform, c.answers);
    RunScripted(platform);
    EXPECT_EQ(Outcome(platform.last_presented), c.outcome);
  }
}

}  // namespace
}  // namespace debtrix
