// The last payment driven from start-up as a user types.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/question_probe.h"
#include "support/recording_platform.h"
#include "support/run_program.h"
#include "support/screen_reference.h"

namespace debtrix {
namespace {

// The question probes, the scripted platform and the rest of the test kit.
using namespace testing;

// Option 3 of the main menu, then the answers, each ended with Enter.
void Ask(ScriptedPlatform& platform, const std::vector<std::string>& answers) {
  AskFromMenu(platform, 3, answers);
}

// The five questions: row and prompt, all at column 15.
constexpr Prompt kPrompts[] = {
    {9, "Enter the term of the loan, in years:     "},
    {10, "Enter the annual interest rate:           "},
    {12, "Enter the amount of each regular payment:$"},
    {14, "Enter the number of payments each year:   "},
    {16, "Enter the amount of the loan principal:  $"},
};
const std::vector<std::string> kValid = {"30", "10", "877.57", "12", "100000"};

// The page for the question probes: its menu option, questions and valid answers.
const QuestionPage kPage{3, kPrompts, kValid, false};

TEST(FinalPaymentScenario, EveryQuestionTakesTheWholeLine) {
  const Probe probes[] = {
      // A comma does not end a line answer.
      {0, "1,5", "next question"},
      {1, "1,5", "next question"},
      {3, "1,5", "next question"},
      {4, "1,5", "result page"},
      // The exact text "0" passes everywhere; with a blank it does not.
      {0, "0", "next question"},
      {2, "0", "next question"},
      {4, "0", "result page"},
      {1, " 0", "refused"},
      {3, " 0", "refused"},
      {4, "0.0", "refused"},
      // The amounts are read as soon as they are accepted, the rest at the end.
      {0, "1E36k", "next question"},
      {2, "1E36k", kOverflow},
      {3, "1E36k", "next question"},
      {4, "1E36k", kOverflow},
  };
  ExpectOutcomes(kPage, probes);
}

TEST(FinalPaymentScenario, ResultPageEchoesTheTextsAsTyped) {
  struct Example {
    std::vector<std::string> answers;  // term, rate, payment, count, principal
    const char* row6;
    const char* row7;
    const char* row8;
  };
  const Example examples[] = {
      {{"30", "10", "877.57", "12", "100k"},
       "The final loan payment on a 30",
       "year loan of $100k at 10%  ",
       "interest will be    $881.06"},
      // "0" passes as a count; no period runs and nothing is divided.
      {{"30", "10", "100", "0", "5,000"},
       "The final loan payment on a 30",
       "year loan of $5,000 at 10%  ",
       "interest will be  $5,100.00"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.row7);
    ScriptedPlatform platform;
    Ask(platform, e.answers);
    RunScripted(platform);
    const Screen& s = platform.last_presented;
    // The result window covers the question window from column 39 on.
    EXPECT_EQ(CellsUtf8(s, 7, 16, 38), "Debtrix- Final Loan Pay");
    EXPECT_EQ(CellsUtf8(s, 11, 15, 38), std::string(24, '-'));
    EXPECT_EQ(CellsUtf8(s, 4, 49, 66), "Final Loan Payment");
    EXPECT_EQ(s.At(4, 49).attribute, 0x0F);
    EXPECT_EQ(CellsUtf8(s, 5, 40, 78), std::string(39, '-'));
    const std::string row6 = e.row6, row7 = e.row7, row8 = e.row8;
    EXPECT_EQ(CellsUtf8(s, 6, 42, 41 + row6.size()), row6);
    EXPECT_EQ(CellsUtf8(s, 7, 42, 41 + row7.size()), row7);
    EXPECT_EQ(CellsUtf8(s, 8, 42, 41 + row8.size()), row8);
    // The working notice is covered, in ordinary grey; the figure is white.
    EXPECT_EQ(s.At(6, 49).attribute, 0x07);
    EXPECT_EQ(s.At(6, 66).attribute, 0x07);
    EXPECT_EQ(s.At(8, 58).attribute, 0x07);
    EXPECT_EQ(s.At(8, 59).attribute, 0x0F);
  }
}

TEST(FinalPaymentScenario, PrintSendsOnlyThePageTexts) {
  ScriptedPlatform platform;
  Ask(platform, {"30", "10", "877.57", "12", "100k"});
  platform.Extended(scan::kRight).Enter();  // PRINT
  RunScripted(platform);
  ASSERT_EQ(platform.screen_prints.size(), 1u);

  EXPECT_EQ(platform.screen_prints[0], BlankPageWith({
                                           {4, 49, "Final Loan Payment"},
                                           {5, 40, std::string(39, '-')},
                                           {6, 42, "The final loan payment on a 30"},
                                           {7, 42, "year loan of $100k at 10%  "},
                                           {8, 42, "interest will be    $881.06"},
                                       }));

  // Afterwards the page stands in its window on a fresh canvas, in its colours.
  EXPECT_TRUE(MatchesScreenReference(platform.last_presented, "calc", "final_payment_after_print"));
}

TEST(FinalPaymentScenario, WorkingNoticeShowsWhileThePeriodsRun) {
  RecordingPlatform platform;
  Ask(platform, {"30", "10", "877.57", "12", "100000"});
  RunScripted(platform);
  bool shown = false;
  for (const Screen& s : platform.screens) {
    if (CellsUtf8(s, 6, 49, 66) != "Working on Problem") continue;
    shown = true;
    EXPECT_EQ(s.At(6, 49).attribute, 0x8A);                    // light green on black, blinking
    EXPECT_EQ(CellsUtf8(s, 8, 42, 57), std::string(16, ' '));  // no result yet
  }
  EXPECT_TRUE(shown);
}

TEST(FinalPaymentScenario, RefusedAnswerIsAskedAgain) {
  // A line answer keeps its blanks, so " 0" is refused while "0" would pass.
  ScriptedPlatform platform;
  Ask(platform, {"30", "10", " 0", "", "877.57", "12", "100000"});
  RunScripted(platform);
  EXPECT_EQ(platform.tones.size(), 1u);
  EXPECT_EQ(CellsUtf8(platform.last_presented, 8, 42, 68), "interest will be    $881.06");
}

TEST(FinalPaymentScenario, OverflowShowsItsMessageAndRestarts) {
  const std::vector<std::vector<std::string>> cases = {
      // More periods than can be counted one by one.
      {"16777216", "0", "1", "1", "1000"},
      // The balance doubles every year.
      {"200", "100", "1", "1", "1000000"},
  };
  for (const std::vector<std::string>& answers : cases) {
    SCOPED_TRACE(answers[0]);
    ScriptedPlatform platform;
    Ask(platform, answers);
    RunScripted(platform);
    EXPECT_EQ(CellsUtf8(platform.last_presented, 22, 2, 66),
              "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu");

    ScriptedPlatform restarted;
    Ask(restarted, answers);
    restarted.Enter();
    RunScripted(restarted);
    EXPECT_EQ(CellsUtf8(restarted.last_presented, 4, 5, 22), "Debtrix- Main Menu");
  }
}

TEST(FinalPaymentScenario, AwkwardAnswersEndInAResultOrAMessage) {
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  const Case cases[] = {
      {{"1E38", "10", "100", "1E38", "1000"}, kOverflow},
      {{"30", "1E30", "877.57", "12", "100000"}, kOverflow},
      // The longest loan that can be counted runs to its end.
      {{"16777215", "0", "1", "1", "1"}, kBar},
      {{"30", "10", "-877.57", "12", "-100000"}, kBar},
      {{"-30", "-10", "877.57", "-12", "100000"}, kBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0] + " " + c.answers[1]);
    ScriptedPlatform platform;
    Ask(platform, c.answers);
    RunScripted(platform);
    EXPECT_EQ(Outcome(platform.last_presented), c.outcome);
  }
}

}  // namespace
}  // namespace debtrix
