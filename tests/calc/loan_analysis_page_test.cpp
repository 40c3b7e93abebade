// The loan analysis page driven from start-up, as a user types it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_platform.h"
#include "support/run_program.h"
#include "support/scripted_platform.h"
#include "ui/screen.h"

namespace debtrix {
namespace {

using testing::RecordingPlatform;

using testing::CellsUtf8;
using testing::RowUtf8;
using testing::RunScripted;
using testing::ScriptedPlatform;
using testing::ToneCall;

constexpr const char* kTooManyMessage =
    "More than one Variable-Please press ENTER key to Reenter Data";
constexpr const char* kInconsistentMessage =
    "Data inconsistant with problem-Please press ENTER key to Reenter Data";

// Option 1 is highlighted at start, so Enter picks the loan analysis; then
// the four answers, each ended with Enter.
void AnswerLoanAnalysis(ScriptedPlatform& platform, const char* principal, const char* payment,
                        const char* count, const char* rate) {
  platform.Enter();
  for (const char* answer : {principal, payment, count, rate}) platform.Type(answer).Enter();
}

// Columns 43 to 78 of a result row (the window's right edge is beyond),
// trailing blanks dropped.
std::string ResultLine(const Screen& screen, int row) {
  std::string text = CellsUtf8(screen, row, 43, 78);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool ToneSounded(const ScriptedPlatform& platform, ToneCall tone) {
  for (const ToneCall& t : platform.tones) {
    if (t == tone) return true;
  }
  return false;
}

TEST(LoanAnalysisPageTest, QuestionPageTextsPromptsAndCursor) {
  RecordingPlatform platform;
  platform.Enter().Type("100,000").Enter();  // keys run out at the second question
  RunScripted(platform);
  const Screen& screen = platform.last_presented;

  EXPECT_EQ(CellsUtf8(screen, 7, 15, 53), "Debtrix- Loan Analysis, Missing Factors");
  EXPECT_EQ(CellsUtf8(screen, 9, 16, 64), "Please enter the data requested. You may omit one");
  EXPECT_EQ(CellsUtf8(screen, 10, 15, 67), "of the items below by just pressing ENTER in response");
  EXPECT_EQ(CellsUtf8(screen, 11, 15, 59), "to the question. You may also enter all data.");
  EXPECT_EQ(CellsUtf8(screen, 12, 15, 68), std::string(54, '-'));
  // The answer stays as typed, commas and all; typing starts in column 55.
  EXPECT_EQ(CellsUtf8(screen, 13, 15, 61), "Enter the amount of the loan principal:$100,000");
  EXPECT_EQ(CellsUtf8(screen, 14, 15, 54), "Enter the monthly payment:             $");
  EXPECT_EQ(screen.cursor_row(), 14);
  EXPECT_EQ(screen.cursor_column(), 55);
  for (int column : {15, 40, 55, 61}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(screen.At(13, column).attribute, MakeAttribute(0, 7));
  }
  EXPECT_EQ(screen.At(9, 16).attribute, MakeAttribute(0, 7));
}

TEST(LoanAnalysisPageTest, LaterPromptsAtTheirRows) {
  RecordingPlatform platform;
  platform.Enter().Type("1").Enter().Type("2").Enter().Type("3").Enter();
  RunScripted(platform);
  const Screen& screen = platform.last_presented;
  EXPECT_EQ(CellsUtf8(screen, 15, 15, 55), "Enter how many payments are to be made: 3");
  EXPECT_EQ(CellsUtf8(screen, 16, 15, 54), "Enter the interest rate of the loan:    ");
  EXPECT_EQ(screen.cursor_row(), 16);
  EXPECT_EQ(screen.cursor_column(), 55);
}

TEST(LoanAnalysisPageTest, WorkedExamplesOnThePage) {
  struct Row {
    const char* principal;
    const char* payment;
    const char* count;
    const char* rate;
    const char* lines[4];  // rows 6, 7, 8, 9 from column 43
    const char* total_paid;
    const char* total_interest;
  };
  const Row rows[] = {
      {"100000",
       "",
       "360",
       "12",
       {"Loan principal:        $100,000.00", "Monthly payments:        $1,028.61",
        "Number of payments:          360", "Interest rate:               12.00 %"},
       "Total amount paid:     $370,300.56",
       "Total interest paid:   $270,300.56"},
      {"",
       "1000",
       "360",
       "12",
       {"Loan principal:         $97,218.33", "Monthly payments:        $1,000.00",
        "Number of payments:          360", "Interest rate:               12.00 %"},
       "Total amount paid:     $360,000.00",
       "Total interest paid:   $262,781.69"},
      // Typed with the shorthand: shown as the figures they stand for.
      {"100k",
       "1,000",
       "360",
       "",
       {"Loan principal:        $100,000.00", "Monthly payments:        $1,000.00",
        "Number of payments:          360", "Interest rate:               11.63 %"},
       "Total amount paid:     $360,000.00",
       "Total interest paid:   $260,000.00"},
      // The iteration goes round a few rates and takes the closest.
      {"261250",
       "4360.55",
       "72",
       "",
       {"Loan principal:        $261,250.00", "Monthly payments:        $4,360.55",
        "Number of payments:          72", "Interest rate:                6.25 %"},
       "Total amount paid:     $313,959.59",
       "Total interest paid:    $52,709.59"},
      // It comes round with its closest trial 1.58 off the principal.
      {"92089",
       "337.14",
       "480",
       "",
       {"Loan principal:         $92,089.00", "Monthly payments:          $337.14",
        "Number of payments:          480", "Interest rate:                3.14 %"},
       "Total amount paid:     $161,827.20",
       "Total interest paid:    $69,738.20"},
      {"100000",
       "1028.61",
       "",
       "12",
       {"Loan principal:        $100,000.00", "Monthly payments:        $1,028.61",
        "Number of payments:          360", "Interest rate:               12.00 %"},
       "Total amount paid:     $370,309.16",
       "Total interest paid:   $270,309.16"},
      // All four given: shown unchanged, the rate not checked; 8.125 rounds up.
      {"100000",
       "1000",
       "360",
       "8.125",
       {"Loan principal:        $100,000.00", "Monthly payments:        $1,000.00",
        "Number of payments:          360", "Interest rate:                8.13 %"},
       "Total amount paid:     $360,000.00",
       "Total interest paid:   $260,000.00"},
      // The rate line reads the text as a LongReal: as a Real, 2.6749999 would
      // be the Real of 2.675 and show 2.68.
      {"100000",
       "1000",
       "360",
       "2.6749999",
       {"Loan principal:        $100,000.00", "Monthly payments:        $1,000.00",
        "Number of payments:          360", "Interest rate:                2.67 %"},
       "Total amount paid:     $360,000.00",
       "Total interest paid:   $260,000.00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.principal) + "|" + row.payment + "|" + row.count + "|" + row.rate);
    RecordingPlatform platform;
    AnswerLoanAnalysis(platform, row.principal, row.payment, row.count, row.rate);
    RunScripted(platform);
    const Screen& screen = platform.last_presented;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ResultLine(screen, 6 + k), row.lines[k]);
    EXPECT_EQ(ResultLine(screen, 11), row.total_paid);
    EXPECT_EQ(ResultLine(screen, 12), row.total_interest);
  }
}

TEST(LoanAnalysisPageTest, ResultPageLayoutAndColours) {
  RecordingPlatform platform;
  AnswerLoanAnalysis(platform, "100000", "", "360", "12");
  RunScripted(platform);
  const Screen& screen = platform.last_presented;

  EXPECT_EQ(CellsUtf8(screen, 4, 46, 75), "Loan Analysis, Missing Factors");
  EXPECT_EQ(screen.At(4, 46).attribute, MakeAttribute(15, 0));
  EXPECT_EQ(CellsUtf8(screen, 5, 40, 78), std::string(39, '-'));
  EXPECT_EQ(CellsUtf8(screen, 10, 40, 78), std::string(39, '-'));
  // Money fields fill columns 65-76, the count's sign position is column 71,
  // the rate fills 67-76 with " %" after it.
  EXPECT_EQ(CellsUtf8(screen, 6, 65, 76), " $100,000.00");
  EXPECT_EQ(CellsUtf8(screen, 7, 65, 76), "   $1,028.61");
  EXPECT_EQ(CellsUtf8(screen, 8, 71, 75), " 360 ");
  EXPECT_EQ(CellsUtf8(screen, 9, 67, 78), "     12.00 %");
  EXPECT_EQ(CellsUtf8(screen, 11, 65, 76), " $370,300.56");
  EXPECT_EQ(CellsUtf8(screen, 12, 65, 76), " $270,300.56");
  for (int row = 5; row <= 12; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.At(row, 43).attribute, MakeAttribute(7, 0));
    EXPECT_EQ(screen.At(row, 70).attribute, MakeAttribute(7, 0));
  }
  // The page ends on the function bar, MAIN highlighted.
  EXPECT_EQ(CellsUtf8(screen, 23, 4, 12), "►MAIN    ");
}

TEST(LoanAnalysisPageTest, RateAnswerInKSolvesWithThousandfoldButShowsItsText) {
  // "1.2k" is an annual 1200 %, a monthly rate of 1, for the solver; the rate
  // line reads the text, where the K ends the number at 1.2.
  RecordingPlatform platform;
  AnswerLoanAnalysis(platform, "100000", "", "12", "1.2k");
  RunScripted(platform);
  EXPECT_EQ(ResultLine(platform.last_presented, 7), "Monthly payments:      $100,024.42");
  EXPECT_EQ(ResultLine(platform.last_presented, 9), "Interest rate:                1.20 %");
}

TEST(LoanAnalysisPageTest, TooManyOmissionsShowTheMessageAndStartThePageAgain) {
  RecordingPlatform platform;
  AnswerLoanAnalysis(platform, "100000", "", "360", "");
  platform.Type(" ");  // any key goes on
  for (const char* answer : {"100000", "", "360", "12"}) platform.Type(answer).Enter();
  RunScripted(platform);

  const Screen* trapped = platform.FirstShowing(22, kTooManyMessage);
  ASSERT_NE(trapped, nullptr);
  EXPECT_EQ(CellsUtf8(*trapped, 22, 2, 62), kTooManyMessage);
  EXPECT_TRUE(ToneSounded(platform, {40, 10}));
  // The page starts afresh: the earlier answers are gone from the window.
  bool asked_again = false;
  for (const Screen& screen : platform.screens) {
    if (&screen > trapped && screen.cursor_row() == 13 && screen.cursor_column() == 55 &&
        CellsUtf8(screen, 13, 55, 60) == "      ") {
      asked_again = true;
      EXPECT_EQ(RowUtf8(screen, 22).find(kTooManyMessage), std::string::npos);
      break;
    }
  }
  EXPECT_TRUE(asked_again);
  EXPECT_EQ(ResultLine(platform.last_presented, 7), "Monthly payments:        $1,028.61");
}

TEST(LoanAnalysisPageTest, InconsistentDataShowsTheMessageAndStartsThePageAgain) {
  struct Row {
    const char* name;
    const char* answers[4];
  };
  const Row rows[] = {
      {"payments below the principal", {"400000", "1000", "360", ""}},
      {"checked before the rate is looked at", {"400000", "1000", "360", "6"}},
      {"a rate the iteration cannot find", {"1000", "100.01", "10", ""}},
      {"a rate that comes round too far off", {"3691914", "2167.12", "1979", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingPlatform platform;
    AnswerLoanAnalysis(platform, row.answers[0], row.answers[1], row.answers[2], row.answers[3]);
    platform.Esc();  // any key goes on, Esc too
    for (const char* answer : {"", "1000", "360", "12"}) platform.Type(answer).Enter();
    RunScripted(platform);

    const Screen* trapped = platform.FirstShowing(22, kInconsistentMessage);
    ASSERT_NE(trapped, nullptr);
    EXPECT_EQ(CellsUtf8(*trapped, 22, 2, 70), kInconsistentMessage);
    EXPECT_TRUE(ToneSounded(platform, {40, 10}));
    EXPECT_EQ(ResultLine(platform.last_presented, 6), "Loan principal:         $97,218.33");
  }
}

TEST(LoanAnalysisPageTest, ArithmeticErrorRestartsTheProgram) {
  struct Row {
    const char* answers[4];
    const char* message;
  };
  const Row rows[] = {
      // P / M equal to the count: the iteration starts at a rate of 0.
      {{"12000", "1000", "12", ""}, "DIVISION BY ZERO-Press ENTER key to restart program"},
      {{"1000", "5", "", "12"}, "ILLEGAL FUNCTION-Press ENTER key to restart program"},
      // A negative principal drives every Newton step up until it overflows.
      {{"-1000", "100", "12", ""},
       "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu"},
      // A count to be shown of 32767.5 or more.
      {{"100", "1", "32767.5", "12"},
       "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    RecordingPlatform platform;
    AnswerLoanAnalysis(platform, row.answers[0], row.answers[1], row.answers[2], row.answers[3]);
    platform.Enter();
    RunScripted(platform);
    ASSERT_NE(platform.FirstShowing(22, row.message), nullptr);
    // Enter restarts: the main menu again.
    EXPECT_EQ(CellsUtf8(platform.last_presented, 4, 5, 22), "Debtrix- Main Menu");
  }
}

TEST(LoanAnalysisPageTest, OverflowingAnswerRestartsBeforeTheNextQuestion) {
  constexpr const char* kOverflowMessage =
      "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu";
  const char* const kLaterPrompts[] = {
      "Enter the monthly payment:", "Enter how many payments are to be made:",
      "Enter the interest rate of the loan:"};
  // Each answer is read as soon as it is typed: one out of range stops the
  // page there, and the next question is never asked.
  for (int overflowing = 0; overflowing < 3; ++overflowing) {
    SCOPED_TRACE(overflowing);
    RecordingPlatform platform;
    platform.Enter();
    for (int k = 0; k < overflowing; ++k) platform.Type("1000").Enter();
    platform.Type("1E39").Enter();
    platform.Enter();
    RunScripted(platform);

    const Screen* trapped = platform.FirstShowing(22, kOverflowMessage);
    ASSERT_NE(trapped, nullptr);
    EXPECT_EQ(RowUtf8(*trapped, 14 + overflowing).find(kLaterPrompts[overflowing]),
              std::string::npos);
    EXPECT_EQ(CellsUtf8(platform.last_presented, 4, 5, 22), "Debtrix- Main Menu");
  }
}

TEST(LoanAnalysisPageTest, LargestShownCountIs32767) {
  RecordingPlatform platform;
  AnswerLoanAnalysis(platform, "100", "1", "32767.4", "12");
  RunScripted(platform);
  EXPECT_EQ(ResultLine(platform.last_presented, 8), "Number of payments:          32767");
}

TEST(LoanAnalysisPageTest, PrintSendsThePageTextsAlone) {
  RecordingPlatform platform;
  AnswerLoanAnalysis(platform, "100000", "1000", "360", "");
  platform.Extended(scan::kRight).Enter();  // PRINT
  RunScripted(platform);

  ASSERT_EQ(platform.screen_prints.size(), 1u);
  const std::vector<std::string>& print = platform.screen_prints[0];
  auto printed = [&](int row, int first, int last) {
    return print[row - 1].substr(first - 1, last - first + 1);
  };
  EXPECT_EQ(printed(4, 46, 75), "Loan Analysis, Missing Factors");
  EXPECT_EQ(printed(5, 40, 78), std::string(39, '-'));
  EXPECT_EQ(printed(6, 43, 76), "Loan principal:        $100,000.00");
  EXPECT_EQ(printed(7, 43, 76), "Monthly payments:        $1,000.00");
  EXPECT_EQ(printed(8, 43, 74), "Number of payments:          360");
  EXPECT_EQ(printed(9, 43, 78), "Interest rate:               11.63 %");
  EXPECT_EQ(printed(10, 40, 78), std::string(39, '-'));
  EXPECT_EQ(printed(11, 43, 76), "Total amount paid:     $360,000.00");
  EXPECT_EQ(printed(12, 43, 76), "Total interest paid:   $260,000.00");
  // Nothing else: no window, no question page, no bar.
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    const std::string& text = print[row - 1];
    if (row >= 4 && row <= 12) {
      EXPECT_EQ(text.find_first_not_of(' '), row == 4 ? 45u : row == 5 || row == 10 ? 39u : 42u);
    } else {
      EXPECT_EQ(text.find_first_not_of(' '), std::string::npos);
    }
  }
  // Afterwards the page stands in its window again, with the bar.
  EXPECT_EQ(CellsUtf8(platform.last_presented, 6, 43, 76), "Loan principal:        $100,000.00");
  EXPECT_EQ(CellsUtf8(platform.last_presented, 23, 4, 12), "►MAIN    ");
}

}  // namespace
}  // namespace debtrix
