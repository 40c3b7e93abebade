// The loan term driven from start-up as a user types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/question_probe.h"
#include "support/run_program.h"
#include "support/screen_reference.h"

namespace debtrix {
namespace {

// The question probes, the scripted platform and the rest of the test kit.
using namespace testing;

constexpr const char* kInconsistent =
    "Data inconsistant with problem-Please press ENTER key to Reenter Data";

// Option 5 of the main menu, then the answers, each ended with Enter.
void Ask(ScriptedPlatform& platform, const std::vector<std::string>& answers) {
  AskFromMenu(platform, 5, answers);
}

// The four questions: row and prompt, all at column 15.
constexpr Prompt kPrompts[] = {
    {9, "Enter the amount of the loan principal:  $"},
    {11, "Enter number of payments made each year: "},
    {13, "Enter the amount of each regular payment:"},
    {15, "Enter the annual interest rate:          "},
};
const std::vector<std::string> kValid = {"100000", "12", "1028.61", "12"};

// The page for the question probes: its menu option, questions and valid answers.
const QuestionPage kPage{5, kPrompts, kValid, false};

TEST(LoanTermScenario, EveryQuestionRefusesZeroAndTakesTheWholeLine) {
  const Probe probes[] = {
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
  ExpectOutcomes(kPage, probes);
}

TEST(LoanTermScenario, ResultPageAndItsPrintout) {
  ScriptedPlatform platform;
  Ask(platform, {"100k", "12", "1028.61", "12"});
  platform.Extended(scan::kRight).Enter();  // PRINT
  RunScripted(platform);

  ASSERT_EQ(platform.screen_prints.size(), 1u);
  EXPECT_EQ(platform.screen_prints[0], BlankPageWith({
                                           {4, 49, "Calculate Loan Term"},
                                           {5, 40, std::string(39, '-')},
                                           {6, 42, "For a loan of $100k at"},
                                           {7, 42, "12% interest with 12 payments per"},
                                           {8, 42, "year, the number of $1028.61 payments"},
                                           {9, 42, "necessary to pay the loan is  360"},
                                           {10, 42, "or 30.0 years."},
                                       }));

  // After the print the page is back in its window, the bar waiting: the
  // figures in white, the rest in 7 on 0.
  EXPECT_TRUE(MatchesScreenReference(platform.last_presented, "calc", "loan_term_after_print"));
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
