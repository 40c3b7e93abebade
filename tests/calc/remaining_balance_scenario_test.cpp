// The remaining balance driven from start-up as a user types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::RunScripted;
using testing::ScriptedPlatform;

constexpr const char* kRefusal = "Enter Numeric Data Only- Please Press ENTER key to Reenter Data";

// Option 4 of the main menu, then the answers, each ended with Enter.
void Ask(ScriptedPlatform& platform, const std::vector<std::string>& answers) {
  for (int i = 0; i < 3; ++i) platform.Extended(scan::kDown);
  platform.Enter();
  for (const std::string& answer : answers) platform.Type(answer).Enter();
}

constexpr const char* kBar = "Press ENTER key to Select from MAIN menu";
constexpr const char* kOverflow =
    "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu";
constexpr const char* kDivision = "DIVISION BY ZERO-Press ENTER key to restart program";
constexpr const char* kIllegal = "ILLEGAL FUNCTION-Press ENTER key to restart program";

// Where a run that ended at a wait stands: the result page's bar, or a
// message of the error trap.
std::string Outcome(const Screen& s) {
  const std::string bar = CellsUtf8(s, 22, 3, 42);
  if (bar == kBar) return bar;
  for (const char* message : {kOverflow, kDivision, kIllegal}) {
    const std::string text = message;
    if (CellsUtf8(s, 22, 2, 1 + text.size()) == text) return text;
  }
  return "row 22: " + CellsUtf8(s, 22, 1, 80);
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
