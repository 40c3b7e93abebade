// Regular payments driven from start-up as a user types; the screen is read
// back at the wait where the keys run out.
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

// Option 2 of the main menu, then the answers, each ended with Enter.
void Ask(ScriptedPlatform& platform, const std::vector<std::string>& answers) {
  AskFromMenu(platform, 2, answers);
}

// The four questions: row and prompt, all at column 15.
constexpr Prompt kPrompts[] = {
    {9, "Enter the term of the loan, in years:     "},
    {11, "Enter the annual interest rate:           "},
    {13, "Enter number of payments each year:       "},
    {15, "Enter the amount of the loan principal:  $"},
};
const std::vector<std::string> kValid = {"30", "10", "12", "100000"};

// The page for the question probes: its menu option, questions and valid answers.
const QuestionPage kPage{2, kPrompts, kValid, true};

TEST(RegularPaymentScenario, FieldAnswersForFiguresALineAnswerForThePrincipal) {
  const Probe probes[] = {
      // A comma ends a field answer's item; the principal keeps it for the shorthand.
      {0, "1,5", "redo from start"},
      {1, "7,5", "redo from start"},
      {2, "1,5", "redo from start"},
      {3, "7,5", "result page"},
      // The exact text "0" passes everywhere; "00" nowhere.
      {0, "0", "next question"},
      {2, "0", "next question"},
      {3, "0", "result page"},
      {1, "00", "refused"},
      {3, "00", "refused"},
      // A field answer loses its outer blanks, a line answer keeps them.
      {0, " 0 ", "next question"},
      {3, " 0", "refused"},
      {3, "1E36k", kOverflow},
  };
  ExpectOutcomes(kPage, probes);

  ScriptedPlatform platform;
  Ask(platform, {"30", "10", "12", "7,5"});
  RunScripted(platform);
  EXPECT_EQ(CellsUtf8(platform.last_presented, 8, 42, 66), "to satisfy a loan of $ 75");
}

TEST(RegularPaymentScenario, ResultPageShowsPaymentAndEchoesAnswers) {
  struct Example {
    std::vector<std::string> answers;  // term, rate, count, principal
    const char* row6;
    const char* row7;
    const char* row8;
    const char* row9;
  };
  const Example examples[] = {
      {{"30", "10", "12", "100000"},
       "Regular payments of    $877.57",
       "made  12 times a year are required",
       "to satisfy a loan of $ 100000",
       "for a  30 year period at 10%"},
      // The principal is read with the shorthand, the rate is shown as typed.
      {{"30", "7.50", "12", "250k"},
       "Regular payments of  $1,748.03",
       "made  12 times a year are required",
       "to satisfy a loan of $ 250000",
       "for a  30 year period at 7.50%"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.row9);
    ScriptedPlatform platform;
    Ask(platform, e.answers);
    RunScripted(platform);
    const Screen& s = platform.last_presented;  // the function bar waits
    // The result window covers the question window from column 39 on.
    EXPECT_EQ(CellsUtf8(s, 7, 16, 38), "Debtrix- Regular Loan P");
    EXPECT_EQ(CellsUtf8(s, 4, 49, 69), "Regular Loan Payments");
    EXPECT_EQ(s.At(4, 49).attribute, 0x0F);
    EXPECT_EQ(CellsUtf8(s, 5, 40, 78), std::string(39, '-'));
    const std::string row6 = e.row6, row7 = e.row7, row8 = e.row8, row9 = e.row9;
    EXPECT_EQ(CellsUtf8(s, 6, 42, 41 + row6.size()), row6);
    EXPECT_EQ(CellsUtf8(s, 7, 42, 41 + row7.size()), row7);
    EXPECT_EQ(CellsUtf8(s, 8, 42, 41 + row8.size()), row8);
    EXPECT_EQ(CellsUtf8(s, 9, 42, 41 + row9.size()), row9);
    // The payment and the principal stand out in white.
    EXPECT_EQ(s.At(6, 60).attribute, 0x07);
    EXPECT_EQ(s.At(6, 71).attribute, 0x0F);
    EXPECT_EQ(s.At(8, 63).attribute, 0x0F);
    EXPECT_EQ(s.At(9, 42).attribute, 0x07);
  }
}

TEST(RegularPaymentScenario, RefusedAnswerIsAskedAgainAtItsPlace) {
  ScriptedPlatform refused;
  Ask(refused, {"30", "ten"});
  RunScripted(refused);
  EXPECT_EQ(CellsUtf8(refused.last_presented, 22, 2, 64), kRefusal);
  EXPECT_EQ(refused.tones.back(), (ToneCall{40, 10}));

  // Enter after the message: the rate is asked again, in black on grey.
  ScriptedPlatform again;
  Ask(again, {"30", "ten", ""});
  RunScripted(again);
  const Screen& s = again.last_presented;
  EXPECT_EQ(s.cursor_row(), 11);
  EXPECT_EQ(s.cursor_column(), 57);
  EXPECT_EQ(s.At(11, 15).attribute, 0x70);
  EXPECT_EQ(CellsUtf8(s, 22, 3, 50), "Please ENTER Data Requested then Press ENTER key");

  ScriptedPlatform finished;
  Ask(finished, {"30", "ten", "", "10", "12", "100000"});
  RunScripted(finished);
  EXPECT_EQ(CellsUtf8(finished.last_presented, 6, 61, 71), "    $877.57");
}

// A page print that fails gives the printer message over the printed texts,
// and Enter restarts the program.
TEST(RegularPaymentScenario, FailedPrintShowsThePrinterMessageAndRestarts) {
  for (PrinterStatus status :
       {PrinterStatus::TimeOut, PrinterStatus::IoError, PrinterStatus::PaperOut}) {
    SCOPED_TRACE(static_cast<int>(status));
    ScriptedPlatform platform;
    platform.print_screen_status = status;
    Ask(platform, {"30", "10", "12", "100000"});
    platform.Extended(scan::kRight).Enter();  // PRINT
    platform.Type("x");                       // only Enter ends the wait
    RunScripted(platform);
    const Screen& waiting = platform.last_presented;
    EXPECT_EQ(CellsUtf8(waiting, 22, 2, 62),
              "Printer Error-Please check Printer,Press ENTER key to restart");
    EXPECT_EQ(CellsUtf8(waiting, 6, 42, 71), "Regular payments of    $877.57");
    EXPECT_EQ(platform.tones.back(), (ToneCall{40, 10}));

    ScriptedPlatform restarted;
    restarted.print_screen_status = status;
    Ask(restarted, {"30", "10", "12", "100000"});
    restarted.Extended(scan::kRight).Enter().Enter();
    RunScripted(restarted);
    EXPECT_EQ(CellsUtf8(restarted.last_presented, 1, 1, 46),
              " Debtrix- Loan, Mortgage and Debt Calculations");
    EXPECT_EQ(restarted.screen_prints.size(), 1u);
  }
}

TEST(RegularPaymentScenario, PrintSendsOnlyThePageTexts) {
  ScriptedPlatform platform;
  Ask(platform, {"30", "10", "12", "100000"});
  platform.Extended(scan::kRight).Enter();  // PRINT
  RunScripted(platform);
  ASSERT_EQ(platform.screen_prints.size(), 1u);

  EXPECT_EQ(platform.screen_prints[0], BlankPageWith({
                                           {4, 49, "Regular Loan Payments"},
                                           {5, 40, std::string(39, '-')},
                                           {6, 42, "Regular payments of    $877.57"},
                                           {7, 42, "made  12 times a year are required"},
                                           {8, 42, "to satisfy a loan of $ 100000"},
                                           {9, 42, "for a  30 year period at 10%"},
                                       }));

  // Afterwards the page stands in its window on a fresh canvas, the bar
  // waiting; the title bar is blank.
  EXPECT_TRUE(
      MatchesScreenReference(platform.last_presented, "calc", "regular_payment_after_print"));
}

TEST(RegularPaymentScenario, ArithmeticErrorShowsItsMessageAndRestarts) {
  struct Case {
    std::vector<std::string> answers;
    const char* message;
  };
  const Case cases[] = {
      {{"30", "0", "12", "100000"}, "DIVISION BY ZERO-Press ENTER key to restart program"},
      {{"0", "10", "12", "100000"}, "DIVISION BY ZERO-Press ENTER key to restart program"},
      {{"200", "100", "1", "100000"},
       "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu"},
      {{"1.5", "-200", "1", "100000"}, "ILLEGAL FUNCTION-Press ENTER key to restart program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScriptedPlatform platform;
    Ask(platform, c.answers);
    RunScripted(platform);
    const std::string message = c.message;
    EXPECT_EQ(CellsUtf8(platform.last_presented, 22, 2, 1 + message.size()), message);

    ScriptedPlatform restarted;
    Ask(restarted, c.answers);
    restarted.Enter();
    RunScripted(restarted);
    EXPECT_EQ(CellsUtf8(restarted.last_presented, 4, 5, 22), "Debtrix- Main Menu");
    EXPECT_EQ(CellsUtf8(restarted.last_presented, 15, 45, 50), "░░░░░░");
  }
}

TEST(RegularPaymentScenario, AwkwardAnswersEndInAResultOrAMessage) {
  struct Case {
    std::vector<std::string> answers;
    const char* outcome;
  };
  const Case cases[] = {
      {{"1E30", "10", "12", "100000"}, kOverflow},
      {{"1E39"}, kOverflow},  // too large already for the check
      {{"30", "10", "12", std::string(255, '9')}, kOverflow},
      {{"30", "-1200", "12", "100000"}, kDivision},
      {{"-30", "10", "12", "100000"}, kBar},
      {{"30", "10", "12", "1E38"}, kBar},
      {{"30", "10", "-12", "-100000"}, kBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0] + " " + c.answers.back().substr(0, 10));
    ScriptedPlatform platform;
    Ask(platform, c.answers);
    RunScripted(platform);
    EXPECT_EQ(Outcome(platform.last_presented), c.outcome);
  }
}

}  // namespace
}  // namespace debtrix
