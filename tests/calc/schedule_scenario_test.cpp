// The mortgage page and its schedule driven as a user types, from the
// canvas that start-up draws, the screen read back at every wait for a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/mortgage.h"
#include "support/recording_platform.h"
#include "support/scripted_platform.h"
#include "ui/canvas.h"
#include "ui/error_trap.h"
#include "ui/function_bar.h"

namespace debtrix {
namespace {

using testing::RecordingPlatform;

using testing::CellsUtf8;
using testing::ScriptedPlatform;

// The prompt is 45 characters long and fills columns 18 to 62 exactly. PauseScreens compares that
// whole span, so a change of wording or position makes it find no pauses at all.
constexpr const char* kPausePrompt = "Press ENTER key to Continue or ESCape to Quit";

// The screens of the waits at a page pause.
std::vector<Screen> PauseScreens(const RecordingPlatform& platform) {
  std::vector<Screen> pauses;
  for (const Screen& s : platform.screens)
    if (CellsUtf8(s, 20, 18, 62) == kPausePrompt) pauses.push_back(s);
  return pauses;
}

// The outcome of one run. With neither route nor error set, the keys ran out while the page was
// still waiting. With error set, screen shows the state after the trap: cleared if an Enter ended
// its wait, otherwise still with the message.
struct PageRun {
  std::optional<Route> route;        // where the page sent the program
  std::optional<ErrorNumber> error;  // an error that left the page
  Screen screen;                     // as the page (or the trap) left it
};

// The canvas and bar of start-up and the ENTER prompt of the main menu, then
// the page as option 6 enters it. An error that leaves the page goes through
// the trap, as the run loop shows it before a restart. Running out of keys
// ends the run where it waits.
PageRun RunMortgagePage(ScriptedPlatform& platform) {
  Session session(platform);
  InitCanvas(session);
  BarItems(session);
  ShowEnterBar(session);
  PageRun run;
  try {
    run.route = MortgagePage(session);
  } catch (const RaisedError& e) {
    // The error is noted before the trap runs, so it is kept even when the script has no key left
    // for the trap's wait.
    run.error = e.number;
    try {
      // Needs its own try: the handler for EndOfInput further down belongs to the outer try and
      // does not catch what is thrown inside this handler.
      ErrorTrap(session, e.number);
    } catch (const EndOfInput&) {
    }
  } catch (const EndOfInput&) {
  }
  // Copied because the session ends with this function. It can differ from the platform's last
  // presented screen, which dates from the last wait and misses what was drawn or cleared after
  // the final key.
  run.screen = session.screen;
  return run;
}

// Queues the three answers in the order the page asks for them. Nothing is read until
// RunMortgagePage, so a test can add the keys for the schedule, the pauses and the bar behind
// them.
void AskMortgage(ScriptedPlatform& platform, const char* amount, const char* rate,
                 const char* term) {
  platform.Type(amount).Enter().Type(rate).Enter().Type(term).Enter();
}

// The payment number as the PMT column shows it, right-aligned in three places: 1 gives "  1" and
// 16 gives " 16".
std::string Number3(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", n);
  return text;
}

// Cuts a printout at its line ends and drops them: "\r\nPMT\r\n" gives an empty line and "PMT".
// The text must end with a line end; a tail without one is not returned but fails the expectation.
// An empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

// Takes the source tree from DEBTRIX_SOURCE_DIR if it is set, else the directory of this source as
// the compiler was given it, which may be a relative path. Binary mode keeps the carriage returns,
// which the comparison with the printer job needs. A missing file fails here and returns an empty
// text, and the test goes on.
std::string ReadDataFile(const std::string& name) {
  const char* source = std::getenv("DEBTRIX_SOURCE_DIR");
  const std::filesystem::path dir = source ? std::filesystem::path(source) / "tests/calc/data"
                                           : std::filesystem::path(__FILE__).parent_path() / "data";
  std::ifstream in(dir / name, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << (dir / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// True if the cells from first to last, both included, carry the canvas pattern in its normal
// colour. Character and attribute must both match, so a blank cell or a pattern in another colour
// counts as something left behind.
bool IsBackground(const Screen& screen, int row, int first, int last) {
  for (int c = first; c <= last; ++c)
    if (screen.At(row, c) != Cell{176, 0x07}) return false;
  return true;
}

TEST(MortgageScenario, QuestionPageAndRefusals) {
  // Amount "0" is accepted, rate "0" refused and asked again.
  ScriptedPlatform platform;
  // The keys in turn: amount 0; rate 0, which is refused; Enter alone to leave the message; rate
  // 12. The script stops there, so the last screen presented is the wait for the term.
  platform.Type("0").Enter().Type("0").Enter().Enter().Type("12").Enter();
  RunMortgagePage(platform);  // ends waiting for the term
  const Screen& s = platform.last_presented;
  EXPECT_EQ(CellsUtf8(s, 7, 15, 50), "Debtrix- Mortgage Amortization Table");
  EXPECT_EQ(CellsUtf8(s, 9, 15, 51), "Enter the amount of the mortgage:  $0");
  EXPECT_EQ(CellsUtf8(s, 11, 15, 52), "Enter the interest rate:            12");
  EXPECT_EQ(CellsUtf8(s, 13, 15, 50), "Enter the term of the mortgage:     ");
  EXPECT_EQ(s.At(13, 15).attribute, 0x70);
  EXPECT_EQ(s.cursor_row(), 13);
  // The prompt with its trailing blanks is 36 characters from column 15, so the answer starts in
  // column 51.
  EXPECT_EQ(s.cursor_column(), 51);
  // A refusal sounds this tone, so a count of one shows that the amount 0 passed and the rate was
  // refused just once.
  EXPECT_EQ(std::count(platform.tones.begin(), platform.tones.end(), testing::ToneCall{40, 10}), 1);
}

TEST(MortgageScenario, RefusalMessageForRateZero) {
  ScriptedPlatform platform;
  platform.Type("100000").Enter().Type("0").Enter();
  RunMortgagePage(platform);
  EXPECT_EQ(CellsUtf8(platform.last_presented, 22, 2, 64),
            "Enter Numeric Data Only- Please Press ENTER key to Reenter Data");
}

TEST(MortgageScenario, SummaryEchoesAnswersAndShowsFigures) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* term;
    const char* row6;
    const char* row7;
    const char* payment;
    const char* interest;
  };
  // The first case shows that the amount is echoed as typed, 100k, while the figures are worked
  // out from 100000. The second shows that an amount of 0 gives zero figures and still reaches the
  // schedule question.
  const Case cases[] = {
      {"100k", "12", "30", "For a 30  year mortgage of $100k", "at 12%  interest.",
       "     $1,028.61", "  $270,300.56"},
      {"0", "12", "30", "For a 30  year mortgage of $0", "at 12%  interest.", "         $0.00",
       "        $0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row6);
    ScriptedPlatform platform;
    AskMortgage(platform, c.amount, c.rate, c.term);
    RunMortgagePage(platform);
    const Screen& s = platform.last_presented;  // waiting at the schedule question
    EXPECT_EQ(CellsUtf8(s, 4, 48, 68), "Mortgage Amortization");
    EXPECT_EQ(s.At(4, 48).attribute, 0x0F);
    EXPECT_EQ(CellsUtf8(s, 5, 40, 78), std::string(39, '-'));
    const std::string row6 = c.row6, row7 = c.row7;
    EXPECT_EQ(CellsUtf8(s, 6, 42, 41 + static_cast<int>(row6.size())), row6);
    EXPECT_EQ(CellsUtf8(s, 7, 42, 41 + static_cast<int>(row7.size())), row7);
    EXPECT_EQ(CellsUtf8(s, 8, 43, 64), "The monthly payment is");
    EXPECT_EQ(CellsUtf8(s, 8, 65, 78), c.payment);
    EXPECT_EQ(s.At(8, 64).attribute, 0x07);
    EXPECT_EQ(s.At(8, 65).attribute, 0x0F);
    EXPECT_EQ(s.At(8, 78).attribute, 0x0F);
    EXPECT_EQ(CellsUtf8(s, 10, 43, 65), "Total interest paid is-");
    // 360 payments of the rounded 1,028.61 less 100,000 would give 270,299.60. The expected
    // 270,300.56 therefore depends on a payment that is not rounded to cents first; rounding it
    // earlier would break this line.
    EXPECT_EQ(CellsUtf8(s, 10, 66, 78), c.interest);
    EXPECT_EQ(s.At(10, 65).attribute, 0x07);
    EXPECT_EQ(s.At(10, 66).attribute, 0x0F);

    EXPECT_EQ(CellsUtf8(s, 13, 57, 74), "Amortization Table");
    EXPECT_EQ(CellsUtf8(s, 15, 57, 77), "Do you want to create");
    EXPECT_EQ(CellsUtf8(s, 16, 57, 75), "a schedule of these");
    EXPECT_EQ(CellsUtf8(s, 17, 57, 71), "payments (Y/N)-");
    EXPECT_EQ(s.At(17, 57).attribute, 0x70);
    EXPECT_EQ(s.cursor_row(), 17);
    EXPECT_EQ(s.cursor_column(), 72);
  }
}

// Whether rows 2-21 hold nothing but the background pattern.
bool WorkAreaCleared(const Screen& screen) {
  for (int row = 2; row <= 21; ++row)
    if (!IsBackground(screen, row, 1, 80)) return false;
  return true;
}

TEST(MortgageScenario, ArithmeticErrorsLeaveForTheTrap) {
  struct Case {
    const char* term;
    const char* rate;
    const char* schedule_keys;
    ErrorNumber error;
    const char* message;
  };
  const char* overflow = "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu";
  // The first two cases need no schedule keys, as their error comes before the schedule question
  // is answered. The third gets through the summary and fails once the monitor has been chosen.
  const Case cases[] = {
      {"0", "12", "", ErrorNumber::DivisionByZeroError,
       "DIVISION BY ZERO-Press ENTER key to restart program"},
      {"100000", "12", "", ErrorNumber::OverflowError, overflow},
      // 18 million payments: more than the payment number can count.
      {"1500000", "0.0001", "y1", ErrorNumber::OverflowError, overflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    RecordingPlatform platform;
    AskMortgage(platform, "1000", c.rate, c.term);
    // This single Enter is meant for the trap. If a schedule pause or a question read it first,
    // the trap would run out of keys and the work area would not be cleared.
    platform.Type(c.schedule_keys).Enter();
    const PageRun run = RunMortgagePage(platform);
    EXPECT_EQ(run.error, c.error);
    ASSERT_FALSE(platform.screens.empty());
    const std::string message = c.message;
    // The message is read from the screen of the last wait, because the Enter that follows clears
    // the page; run.screen below shows the state after that.
    EXPECT_EQ(CellsUtf8(platform.screens.back(), 22, 2, 1 + static_cast<int>(message.size())),
              message);
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_TRUE(WorkAreaCleared(run.screen));
  }
}

TEST(ScheduleScenario, ThirtyYearsListsTwentyFourFullPages) {
  RecordingPlatform platform;
  AskMortgage(platform, "100000", "12", "30");
  platform.Type("y1");
  // One Enter for each pause: 360 payments at 15 to a page make 24 full pages, and the last page
  // pauses too before the last payment is shown.
  for (int page = 0; page < 24; ++page) platform.Enter();
  RunMortgagePage(platform);  // ends waiting in the closing bar

  const std::vector<Screen> pauses = PauseScreens(platform);
  ASSERT_EQ(pauses.size(), 24u);
  for (int page = 0; page < 24; ++page) {
    SCOPED_TRACE(page);
    const Screen& s = pauses[page];
    EXPECT_EQ(CellsUtf8(s, 3, 19, 60), "PMT     INTEREST    PRINCIPAL      BALANCE");
    EXPECT_EQ(s.At(3, 19).attribute, 0x0F);
    EXPECT_EQ(s.At(20, 18).attribute, 0x0F);
    // Lines fill rows 4 to 18. The numbering runs on from page to page, so the first line of the
    // second page is 1 * 15 + 0 + 1 = 16.
    for (int line = 0; line < 15; ++line)
      EXPECT_EQ(CellsUtf8(s, 4 + line, 19, 21), Number3(page * 15 + line + 1));
    EXPECT_EQ(s.At(10, 19).attribute, 0x07);
    EXPECT_EQ(CellsUtf8(s, 19, 18, 62), std::string(45, ' '));
  }
  // One month at 12 percent a year is 1 percent of 100,000, or 1,000.00 interest. The payment of
  // 1,028.61 leaves 28.61 for the principal, and the balance falls to 99,971.39.
  EXPECT_EQ(CellsUtf8(pauses[0], 4, 19, 60), "  1    $1,000.00       $28.61   $99,971.39");
  // The final line: the balance is never shown below 0.
  EXPECT_EQ(CellsUtf8(pauses[23], 18, 19, 60), "360       $10.18    $1,018.43        $0.00");

  const Screen& last = platform.last_presented;
  EXPECT_EQ(CellsUtf8(last, 5, 18, 49), "Last payment is....    $1,028.61");
  for (int row = 4; row <= 19; ++row) {
    if (row == 5) continue;
    EXPECT_EQ(CellsUtf8(last, row, 18, 62), std::string(45, ' ')) << "row " << row;
  }
  // The pause prompt stood in this row; the frame's lower edge has to be whole again under the
  // closing page.
  EXPECT_EQ(CellsUtf8(last, 20, 18, 62), Repeat("═", 45));
  EXPECT_EQ(CellsUtf8(last, 23, 4, 12), "►MAIN    ");
  EXPECT_TRUE(platform.printer_bytes.empty());
}

TEST(ScheduleScenario, PrintedReportMatchesExpectedFile) {
  // 10000 at 9 percent for 18 months, worked out by hand in single-precision
  // steps: the payment comes out a little short, so 0.11 is left after the
  // 18th payment and goes into the last payment.
  const std::string expected = ReadDataFile("schedule_10k_9pct_1.5y.txt");
  RecordingPlatform platform;
  AskMortgage(platform, "10k", "9", "1.5");
  platform.Type("y2").Enter();
  RunMortgagePage(platform);

  ASSERT_EQ(platform.printer_jobs.size(), 1u);
  EXPECT_EQ(platform.printer_jobs[0], expected);
  EXPECT_TRUE(platform.screen_prints.empty());

  // The screen shows the same lines: fifteen, a pause, then three.
  const std::vector<std::string> lines = SplitLines(expected);
  // The heading takes two lines, an empty one and the column titles; then come 18 payments and the
  // last payment. Payment lines therefore start at index 2, and the sixteenth is at index 17.
  ASSERT_EQ(lines.size(), 2u + 18u + 1u);
  const std::vector<Screen> pauses = PauseScreens(platform);
  ASSERT_EQ(pauses.size(), 1u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(CellsUtf8(pauses[0], 4 + i, 19, 60), lines[2 + i]);
  const Screen& last = platform.last_presented;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CellsUtf8(last, 4 + i, 19, 60), lines[17 + i]);
  // Two rows below the third line of this page, which is in row 6. The printed form has one more
  // blank before the amount than the screen, so the two are compared with separate texts.
  EXPECT_EQ(CellsUtf8(last, 8, 18, 49), "Last payment is....      $596.09");
  EXPECT_EQ(lines.back(), "Last payment is....       $596.09");
}

TEST(ScheduleScenario, NumberOfPaymentsListed) {
  struct Case {
    const char* term;
    int lines;
    int pauses;
    int last_payment_row;
  };
  const Case cases[] = {
      {"2.55", 31, 2, 6},  // 30.6 payments
      {"1.25", 15, 1, 5},  // the final line on row 18: a new page for the last payment
      {"-1", 1, 0, 6},
      {"1", 12, 0, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    RecordingPlatform platform;
    AskMortgage(platform, "10000", "9", c.term);
    platform.Type("y2");
    for (int i = 0; i < c.pauses; ++i) platform.Enter();
    RunMortgagePage(platform);
    ASSERT_EQ(platform.printer_jobs.size(), 1u);
    const std::vector<std::string> lines = SplitLines(platform.printer_jobs[0]);
    // Three more than the payments: the empty line, the column titles and the last payment. The
    // final numbered line is therefore at index 2 + c.lines - 1.
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.lines + 3));
    EXPECT_EQ(lines[2 + c.lines - 1].substr(0, 3), Number3(c.lines));
    EXPECT_EQ(lines.back().substr(0, 20), "Last payment is.... ");
    EXPECT_EQ(PauseScreens(platform).size(), static_cast<size_t>(c.pauses));
    EXPECT_EQ(CellsUtf8(platform.last_presented, c.last_payment_row, 18, 36),
              "Last payment is....");
  }
}

TEST(ScheduleScenario, EscapeAtAPauseStopsScreenAndPrintout) {
  struct Case {
    const char* term;
    int enters_before_escape;
    int lines_printed;
  };
  const Case cases[] = {
      {"30", 1, 30}, {"1.25", 0, 15},  // after the final line: no last payment either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    ScriptedPlatform platform;
    AskMortgage(platform, "100000", "12", c.term);
    platform.Type("y2");
    for (int i = 0; i < c.enters_before_escape; ++i) platform.Enter();
    platform.Esc();
    const PageRun run = RunMortgagePage(platform);
    EXPECT_EQ(run.route, Route::MainMenu);
    // Quitting still hands over one job with the lines sent so far.
    ASSERT_EQ(platform.printer_jobs.size(), 1u);
    const std::vector<std::string> lines = SplitLines(platform.printer_jobs[0]);
    // Two heading lines and the payments, with no room for a last payment line.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 + c.lines_printed));
    EXPECT_EQ(lines.back().substr(0, 3), Number3(c.lines_printed));
    // The schedule box, frame and all, is background again.
    for (int row = 3; row <= 20; ++row) EXPECT_TRUE(IsBackground(run.screen, row, 17, 63)) << row;
  }
}

TEST(ScheduleScenario, AnyOtherKeyAtAPauseShowsTheNextPage) {
  RecordingPlatform platform;
  AskMortgage(platform, "100000", "12", "30");
  // Down and q each end one pause, and the script runs out at the third. The pages seen start with
  // payments 1, 16 and 31.
  platform.Type("y1").Extended(scan::kDown).Type("q");
  RunMortgagePage(platform);
  const std::vector<Screen> pauses = PauseScreens(platform);
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_EQ(CellsUtf8(pauses[1], 4, 19, 21), " 16");
  EXPECT_EQ(CellsUtf8(pauses[2], 4, 19, 21), " 31");
}

TEST(ScheduleScenario, QuestionsAskAgainOnOtherKeys) {
  RecordingPlatform platform;
  AskMortgage(platform, "10000", "9", "1");
  // A cursor key reads as character 0, and is no answer either.
  platform.Extended(scan::kLeft).Type("x").Type("Y");
  // The output question takes only 1 or 2 here: 3 and a cursor key must both leave it standing.
  platform.Type("3").Extended(scan::kRight).Type("1");
  RunMortgagePage(platform);
  const size_t n = platform.screens.size();
  // The first three questions have waits of their own before these seven, so there must be more
  // than seven. Twelve payments fit on one page and add no pause, which is why counting back from
  // the end works.
  ASSERT_GT(n, 7u);
  // The last waits: Y/N three times, the output question three times, the bar.
  const Screen* asks = &platform.screens[n - 7];
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CellsUtf8(asks[i], 15, 57, 77), "Do you want to create") << i;
    EXPECT_EQ(CellsUtf8(asks[i], 17, 57, 71), "payments (Y/N)-") << i;
  }
  for (int i = 3; i < 6; ++i) {
    EXPECT_EQ(CellsUtf8(asks[i], 15, 57, 77), "Display Schedule on  ") << i;
    EXPECT_EQ(CellsUtf8(asks[i], 16, 57, 75), "   1.-MONITOR      ") << i;
    EXPECT_EQ(CellsUtf8(asks[i], 17, 57, 71), "   2.-PRINTER  ") << i;
    EXPECT_EQ(asks[i].cursor_column(), 72) << i;
  }
  EXPECT_EQ(CellsUtf8(platform.last_presented, 4, 19, 21), "  1");
  EXPECT_TRUE(platform.printer_bytes.empty());
}

TEST(ScheduleScenario, NoScheduleClearsTheWorkArea) {
  ScriptedPlatform platform;
  AskMortgage(platform, "10000", "9", "1");
  platform.Type("n");
  const PageRun run = RunMortgagePage(platform);
  EXPECT_EQ(run.route, Route::MainMenu);
  EXPECT_TRUE(WorkAreaCleared(run.screen));
}

TEST(ScheduleScenario, ClosingBarChoices) {
  // One year on the monitor: twelve lines, the last payment on row 17, the bar.
  auto run = [](RecordingPlatform& platform, auto&& bar_keys) {
    AskMortgage(platform, "10000", "9", "1");
    platform.Type("y1");
    bar_keys(platform);
    return RunMortgagePage(platform);
  };

  {  // MAIN: the work area cleared, then the menu.
    RecordingPlatform platform;
    const PageRun result = run(platform, [](ScriptedPlatform& p) { p.Enter(); });
    EXPECT_EQ(result.route, Route::MainMenu);
    EXPECT_TRUE(WorkAreaCleared(result.screen));
  }
  {  // PRINT: the menu, to be drawn over the schedule; nothing printed.
    RecordingPlatform platform;
    const PageRun result =
        run(platform, [](ScriptedPlatform& p) { p.Extended(scan::kRight).Enter(); });
    EXPECT_EQ(result.route, Route::MainMenu);
    // Row 15 holds the twelfth payment, its principal and the remaining balance. PRINT leaves the
    // schedule standing, unlike MAIN, which clears the work area.
    EXPECT_EQ(CellsUtf8(result.screen, 15, 40, 60), " $868.00        $0.10");
    EXPECT_EQ(CellsUtf8(result.screen, 17, 18, 36), "Last payment is....");
    EXPECT_TRUE(platform.printer_bytes.empty());
    EXPECT_TRUE(platform.screen_prints.empty());
  }
  {  // INFO: the documentation page and the bar again; then EXIT.
    RecordingPlatform platform;
    const PageRun result = run(platform, [](ScriptedPlatform& p) {
      p.Extended(scan::kRight).Extended(scan::kRight).Enter();
      p.Extended(scan::kLeft).Enter();
    });
    EXPECT_EQ(result.route, Route::Exit);
    ASSERT_GE(platform.screens.size(), 2u);
    // After INFO the bar waits twice: with MAIN highlighted, before Left is read, and with EXIT
    // highlighted, before Enter. The screen wanted is the first of these, the last but one of the
    // run.
    const Screen& bar_again = platform.screens[platform.screens.size() - 2];
    EXPECT_EQ(CellsUtf8(bar_again, 4, 4, 4), "╔");  // the documentation page's frame
    // The number of the second payment stood here, so this shows the schedule was covered.
    EXPECT_NE(CellsUtf8(bar_again, 5, 19, 21), "  2");
    EXPECT_EQ(CellsUtf8(bar_again, 23, 4, 12), "►MAIN    ");
    EXPECT_EQ(CellsUtf8(bar_again, 1, 69, 79), "  FUNCTION ");
  }
  {  // EXIT.
    RecordingPlatform platform;
    const PageRun result =
        run(platform, [](ScriptedPlatform& p) { p.Extended(scan::kLeft).Enter(); });
    EXPECT_EQ(result.route, Route::Exit);
  }
}

TEST(ScheduleScenario, PrinterFailureEndsInTheTrap) {
  struct Case {
    PrinterStatus status;
    ErrorNumber error;
    const char* message;
  };
  const char* printer_error = "Printer Error-Please check Printer,Press ENTER key to restart";
  const Case cases[] = {
      {PrinterStatus::IoError, ErrorNumber::DeviceFaultError, printer_error},
      {PrinterStatus::PaperOut, ErrorNumber::OutOfPaperError, printer_error},
      {PrinterStatus::TimeOut, ErrorNumber::DeviceTimeoutError, printer_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    RecordingPlatform platform;
    // The empty line takes 2 characters and the titles 44, and a payment line takes 42 plus its
    // line end, 44. Three payments bring the total to 2 + 44 + 3 * 44 = 178, so a fault after 200
    // falls inside the fourth.
    platform.fail_after = 200;  // in the fourth payment line (bytes 178-221)
    platform.fail_status = c.status;
    AskMortgage(platform, "100000", "12", "30");
    platform.Type("y2").Type("x").Enter();  // only Enter ends the trap's wait
    const PageRun run = RunMortgagePage(platform);
    EXPECT_EQ(run.error, c.error);

    ASSERT_EQ(platform.printer_jobs.size(), 1u);
    // The job is ended in spite of the fault, and what the printer took before it is kept.
    EXPECT_EQ(platform.printer_jobs[0].size(), 200u);
    ASSERT_GE(platform.screens.size(), 2u);
    // The last two waits are both in the trap: before the x, and again after it, since x does not
    // end the wait.
    for (size_t back : {2u, 1u}) {
      const Screen& trap = platform.screens[platform.screens.size() - back];
      // Row 7 is the fourth line: it is already on the screen when its printing fails.
      EXPECT_EQ(CellsUtf8(trap, 7, 19, 21), "  4");
      const std::string message = c.message;
      EXPECT_EQ(CellsUtf8(trap, 22, 2, 1 + static_cast<int>(message.size())), message);
    }
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_EQ(platform.tones.back(), (testing::ToneCall{40, 10}));
    EXPECT_TRUE(WorkAreaCleared(run.screen));
  }
}

// A spooler that takes every character but refuses the finished job.
class RefusingSpoolerPlatform : public RecordingPlatform {
 public:
  PrinterStatus EndPrinterJob() override {
    // The base still records the job, so tests can tell a refused job from none at all; its own
    // status is dropped in favour of the fault.
    RecordingPlatform::EndPrinterJob();
    return PrinterStatus::IoError;
  }
};

TEST(ScheduleScenario, RefusedHandOverEndsInTheTrapHoweverTheListingEnds) {
  struct Case {
    const char* label;
    const char* term;
    const char* output;  // "1" monitor, "2" printer
    bool escape_at_pause;
    std::optional<ErrorNumber> error;
  };
  // The first case fails after the twelfth payment and the last payment, the second when Escape
  // cuts the listing short. With the monitor chosen no job is begun, so the refusing spooler is
  // never asked and Escape leads to the menu as usual.
  const Case cases[] = {
      {"listed to the end", "1", "2", false, ErrorNumber::DeviceFaultError},
      {"quit at a pause", "30", "2", true, ErrorNumber::DeviceFaultError},
      {"monitor only", "30", "1", true, std::nullopt},
  };
  const std::string message = "Printer Error-Please check Printer,Press ENTER key to restart";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RefusingSpoolerPlatform platform;
    AskMortgage(platform, "10000", "9", c.term);
    platform.Type("y").Type(c.output);
    if (c.escape_at_pause) platform.Esc();
    platform.Enter();  // ends the trap's wait
    const PageRun run = RunMortgagePage(platform);
    EXPECT_EQ(run.error, c.error);
    if (c.error) {
      EXPECT_EQ(CellsUtf8(platform.screens.back(), 22, 2, 1 + static_cast<int>(message.size())),
                message);
    } else {
      EXPECT_EQ(run.route, Route::MainMenu);
      // Not even an empty job may be handed over when the schedule went to the monitor alone.
      EXPECT_TRUE(platform.printer_jobs.empty());
    }
  }
}

}  // namespace
}  // namespace debtrix
