// The remaining balance driven from start-up as a user types.
#include <gtest/gtest.h>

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

// Option 4 of the main menu, then the answers, each ended with Enter.
void Ask(ScriptedPlatform& platform, const std::vector<std::string>& answers) {
  AskFromMenu(platform, 4, answers);
}

// The six questions: row and prompt, all at column 15.
constexpr Prompt kPrompts[] = {
    {9, "Enter the number of payments each year:   "},
    {10, "Enter the annual interest rate:           "},
    {12, "Enter the amount of each loan payment:   $"},
    {13, "Enter the amount of the loan principal:  $"},
    {15, "Enter number of payments made this year:   "},
    {16, "For how many years have you made payments?:"},
};
const std::vector<std::string> kValid = {"12", "12", "900", "10000", "3", "1"};

// The page for the question probes: its menu option, questions and valid answers.
const QuestionPage kPage{4, kPrompts, kValid, false};

TEST(RemainingBalanceScenario, FourQuestionsRefuseZeroTheLastTwoTakeAnything) {
  const Probe probes[] = {
      {0, "0", "refused"},
      {1, "0", "refused"},
      {2, "0", "refused"},
      {3, "0", "refused"},
      {4, "", "next question"},
      {4, "none", "next question"},
      {5, "", "result page"},
      // Line answers: a comma does not end them.
      {1, "1,5", "next question"},
      {4, "1,5", "next question"},
      // The amounts are read as soon as they are accepted, the rest at the end.
      {1, "1E36k", "next question"},
      {2, "1E36k", kOverflow},
      {3, "1E36k", kOverflow},
  };
  ExpectOutcomes(kPage, probes);
}

TEST(RemainingBalanceScenario, ResultPageShowsTheBalance) {
  ScriptedPlatform platform;
  Ask(platform, {"12", "12", "900", "10k", "3", "1"});
  RunScripted(platform);
  const Screen& s = platform.last_presented;
  // The result window covers the question window from column 39 on.
  EXPECT_EQ(CellsUtf8(s, 7, 15, 38), "Debtrix- Remaining Loan ");
  EXPECT_EQ(CellsUtf8(s, 11, 15, 38), std::string(24, '-'));
  EXPECT_EQ(CellsUtf8(s, 4, 48, 69), "Remaining Loan Balance");
  EXPECT_EQ(s.At(4, 48).attribute, 0x0F);
  EXPECT_EQ(CellsUtf8(s, 5, 40, 78), std::string(39, '-'));
  EXPECT_EQ(CellsUtf8(s, 6, 43, 71), "After making  3 payments on a");
  EXPECT_EQ(CellsUtf8(s, 7, 43, 68), "loan of 10k at 12 interest");
  EXPECT_EQ(CellsUtf8(s, 8, 43, 72), "the remaining loan balance is:");
  EXPECT_EQ(CellsUtf8(s, 10, 49, 62), "     $7,575.92");
  EXPECT_EQ(s.At(10, 62).attribute, 0x0F);
  EXPECT_EQ(s.At(8, 43).attribute, 0x07);
}

TEST(RemainingBalanceScenario, PrintSendsOnlyThePageTexts) {
  ScriptedPlatform platform;
  Ask(platform, {"12", "12", "900", "10k", "3", "1"});
  platform.Extended(scan::kRight).Enter();  // PRINT
  RunScripted(platform);
  ASSERT_EQ(platform.screen_prints.size(), 1u);

  EXPECT_EQ(platform.screen_prints[0], BlankPageWith({
                                           {4, 48, "Remaining Loan Balance"},
                                           {5, 40, std::string(39, '-')},
                                           {6, 43, "After making  3 payments on a"},
                                           {7, 43, "loan of 10k at 12 interest"},
                                           {8, 43, "the remaining loan balance is:"},
                                           {10, 49, "     $7,575.92"},
                                       }));

  // Afterwards the page stands in its window on a fresh canvas.
  EXPECT_TRUE(
      MatchesScreenReference(platform.last_presented, "calc", "remaining_balance_after_print"));
}

TEST(RemainingBalanceScenario, ZeroIsRefusedUntilAnsweredWithAFigure) {
  ScriptedPlatform refused;
  Ask(refused, {"0"});
  RunScripted(refused);
  EXPECT_EQ(CellsUtf8(refused.last_presented, 22, 2, 64), kRefusal);

  // Letters and cursor keys during the wait do nothing; Enter asks again.
  ScriptedPlatform again;
  Ask(again, {"0"});
  again.Type("x").Extended(scan::kDown).Enter();
  again.Type("12").Enter();
  RunScripted(again);
  EXPECT_EQ(CellsUtf8(again.last_presented, 9, 15, 58),
            "Enter the number of payments each year:   12");
  EXPECT_EQ(again.last_presented.cursor_row(), 10);

  ScriptedPlatform finished;
  Ask(finished, {"0", "", "12", "12", "900", "10000", "3", "1"});
  RunScripted(finished);
  EXPECT_EQ(CellsUtf8(finished.last_presented, 10, 49, 62), "     $7,575.92");
}

TEST(RemainingBalanceScenario, TooManyPaymentsOverflow) {
  ScriptedPlatform platform;
  Ask(platform, {"12", "1.2", "100", "100000", "16777216", "1"});
  RunScripted(platform);
  EXPECT_EQ(CellsUtf8(platform.last_presented, 22, 2, 66),
            "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu");
}

TEST(RemainingBalanceScenario, AwkwardAnswersEndInAResultOrAMessage) {
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  const Case cases[] = {
      {{"12", "12", "900", "10000", "1E38", "1"}, kOverflow},
      {{"12", "12", "900", "10000", "3", "1E38"}, kOverflow},
      {{"1E-38", "12", "900", "10000", "3", "1"}, kOverflow},
      {{"-12", "12", "900", "10000", "3", "-5"}, kBar},
      {{"12", "12", "900", "10000", "lots", "many"}, kBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0] + " " + c.answers[4] + " " + c.answers[5]);
    ScriptedPlatform platform;
    Ask(platform, c.answers);
    RunScripted(platform);
    EXPECT_EQ(Outcome(platform.last_presented), c.outcome);
  }
}

}  // namespace
}  // namespace debtrix
