// Scenarios from start-up: the main menu, its dispatch, its function bar,
// the exit and the restarts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.h"
#include "support/scripted_platform.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::RowUtf8;
using testing::RunResult;
using testing::RunScripted;
using testing::ScriptedPlatform;
using testing::ToneCall;

// The scripts press cursor keys by scan code, through Extended, while printable keys and Enter go
// in as characters through Type.
constexpr uint8_t kRight = scan::kRight;
constexpr uint8_t kLeft = scan::kLeft;
constexpr uint8_t kDown = scan::kDown;

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The screen as the program last showed it.
const Screen& Shown(const ScriptedPlatform& platform) {
  // The reference points into the platform, so the platform must outlive it. FreshMenu returns a
  // copy because its platform is local.
  return platform.last_presented;
}

// Compares characters and colours row by row. Cursor position and current colour are not compared,
// so screens that count as the same here can still differ in those.
bool SameScreen(const Screen& a, const Screen& b) {
  for (int r = 1; r <= Screen::kRows; ++r)
    if (a.RowText(r) != b.RowText(r) || a.RowAttributes(r) != b.RowAttributes(r)) return false;
  return true;
}

// The fresh main menu, waiting in the selector.
Screen FreshMenu() {
  // With no keys scripted, the run stops at the selector's first wait, and the last presented
  // screen is the untouched menu. The restart tests compare against this.
  ScriptedPlatform platform;
  RunScripted(platform);
  return Shown(platform);
}

TEST(MainMenuTest, StartUpShowsTheMenuOnTheCanvas) {
  ScriptedPlatform platform;
  const RunResult result = RunScripted(platform);
  // Running out of keys ends the run without an exit, and this flag tells the two endings apart.
  EXPECT_FALSE(result.exited);
  const Screen& screen = Shown(platform);

  // The title takes 46 columns with its leading blank, the gap 22 and the label 12, which fills
  // the 80 columns and puts the label at column 69.
  EXPECT_EQ(RowUtf8(screen, 1), " Debtrix- Loan, Mortgage and Debt Calculations" +
                                    std::string(22, ' ') + "    MENU    ");
  // RowAttributes gives two hex digits for each cell, so a full row is 160 characters. 70 is black
  // on light grey.
  EXPECT_EQ(screen.RowAttributes(1), Repeat("70", 80));
  EXPECT_EQ(CellsUtf8(screen, 4, 5, 22), "Debtrix- Main Menu");
  const char* options[] = {
      "1. Loan Analysis, Missing Factors  ", "2. Calculate Regular Loan Payments ",
      "3. Calculate Last Loan Payment     ", "4. Calculate Remaining Loan Balance",
      "5. Calculate Loan Term             ", "6. Mortgage Amortization Table     "};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(CellsUtf8(screen, 6 + i, 4, 38), options[i]);
    EXPECT_EQ(screen.At(6 + i, 4).attribute, i == 0 ? 0x0f : 0x70) << "option " << i + 1;
  }
  EXPECT_EQ(CellsUtf8(screen, 12, 4, 38), std::string(35, '-'));
  EXPECT_EQ(CellsUtf8(screen, 13, 4, 23), "Please Select Option");
  EXPECT_EQ(screen.At(13, 4).attribute, 0x70);
  // Window frame and shadow over the work-area pattern.
  EXPECT_EQ(CellsUtf8(screen, 3, 1, 4), "░░┌─");
  EXPECT_EQ(CellsUtf8(screen, 14, 1, 3), "░  ");
  EXPECT_EQ(CellsUtf8(screen, 10, 40, 80), Repeat("░", 41));
  // Bands: the bar items at rest, the selector's help.
  EXPECT_EQ(CellsUtf8(screen, 23, 4, 45), " MAIN    ▒▒ PRINT   ▒▒ INFO    ▒▒ EXIT    ");
  EXPECT_EQ(CellsUtf8(screen, 24, 10, 12), "Use");
  // Character 176 is the light shade block of code page 437, here in dark grey on light grey.
  EXPECT_EQ(screen.At(22, 1), (Cell{176, 0x78}));
  EXPECT_FALSE(screen.row25_touched());
  EXPECT_TRUE(platform.tones.empty());
}

TEST(MainMenuTest, EscThenExitLeavesABlankScreenAndStatusZero) {
  ScriptedPlatform platform;
  // Esc leaves the selector for the function bar, which starts on MAIN. Left from the first item
  // wraps round to EXIT, and Enter picks it.
  platform.Esc().Extended(kLeft).Enter();
  const RunResult result = RunScripted(platform);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(platform.keys_left(), 0u);
  const Screen& screen = Shown(platform);
  // Row 25 is included, so the exit has to clear the complete screen to light grey on black.
  // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(screen.At(r, c), (Cell{' ', 0x07})) << r << "," << c;
}

TEST(MainMenuTest, LeavingTheMenuShowsItsFunctionBar) {
  struct Case {
    const char* name;
    void (*keys)(ScriptedPlatform&);
  };
  // In the typed cases the first digit is taken as an option and the rest is read as a hidden
  // entry that is added to it: 1 and -0.6 give 0.4, 1 and -1.4 give -0.4. Both round to 0, which
  // leads to the function bar just as the cursor keys and Esc do.
  const Case cases[] = {
      {"right", [](ScriptedPlatform& p) { p.Extended(kRight); }},
      {"left", [](ScriptedPlatform& p) { p.Extended(kDown).Extended(kLeft); }},
      {"esc", [](ScriptedPlatform& p) { p.Esc(); }},
      {"typed 1 and -0.6 rounds to 0", [](ScriptedPlatform& p) { p.Type("1-0.6\r"); }},
      {"typed 1 and -1 gives 0", [](ScriptedPlatform& p) { p.Type("1-1\r"); }},
      {"typed 1 and -1.4 rounds to 0", [](ScriptedPlatform& p) { p.Type("1-1.4\r"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform platform;
    c.keys(platform);
    RunScripted(platform);
    const Screen& screen = Shown(platform);
    EXPECT_EQ(CellsUtf8(screen, 1, 69, 79), "  FUNCTION ");
    // Character 16 is the right-pointing triangle that marks the current bar item. Column 4
    // belongs to MAIN.
    EXPECT_EQ(screen.At(23, 4).character, 16);
    EXPECT_EQ(CellsUtf8(screen, 22, 3, 42), "Press ENTER key to Select from MAIN menu");
    // An illegal choice would sound a tone, so silence shows that a rounded 0 is accepted as a
    // regular choice.
    EXPECT_TRUE(platform.tones.empty());
  }
}

TEST(MainMenuTest, MainAndPrintOnTheMenuBarRedrawTheMenuWindow) {
  for (bool print : {false, true}) {
    SCOPED_TRACE(print ? "print" : "main");
    ScriptedPlatform platform;
    platform.Esc();
    if (print) platform.Extended(kRight);
    // The Down after Enter only has an effect if the selector is running again, so it proves more
    // than a redrawn window would.
    platform.Enter().Extended(kDown);
    RunScripted(platform);
    const Screen& screen = Shown(platform);
    // PRINT chosen from the menu's own bar sends nothing to the printer, unlike PRINT on a result
    // page.
    EXPECT_TRUE(platform.screen_prints.empty());
    EXPECT_EQ(CellsUtf8(screen, 1, 69, 79), "    MENU   ");
    // The selector starts again on option 1; down moved it to 2.
    EXPECT_EQ(screen.At(7, 4).attribute, 0x0f);
    EXPECT_EQ(screen.At(6, 4).attribute, 0x70);
  }
}

TEST(MainMenuTest, InfoShowsTheDocumentationPageThenMainDrawsTheMenuOverIt) {
  ScriptedPlatform platform;
  platform.Esc().Extended(kRight).Extended(kRight).Enter();
  RunScripted(platform);
  EXPECT_EQ(CellsUtf8(Shown(platform), 5, 15, 27), "DOCUMENTATION");
  EXPECT_EQ(CellsUtf8(Shown(platform), 1, 69, 79), "  FUNCTION ");
  // After the page is drawn the bar is back on MAIN, not on INFO, which is why one more Enter is
  // enough in the second script.
  EXPECT_EQ(Shown(platform).At(23, 4).character, 16);

  // A run goes on until its keys are used up, so a later stage is reached by replaying the same
  // keys with more added on a new platform.
  ScriptedPlatform then_main;
  then_main.Esc().Extended(kRight).Extended(kRight).Enter().Enter();
  RunScripted(then_main);
  const Screen& screen = Shown(then_main);
  EXPECT_EQ(CellsUtf8(screen, 4, 5, 22), "Debtrix- Main Menu");
  // What the menu window does not cover of the page stays.
  EXPECT_EQ(CellsUtf8(screen, 18, 6, 17), "PLEASE NOTE:");
  EXPECT_EQ(CellsUtf8(screen, 8, 40, 74), "business and personal applications.");
  EXPECT_EQ(CellsUtf8(screen, 1, 69, 79), "    MENU   ");
}

TEST(MainMenuTest, NegativeChoiceIsAnIllegalFunctionAndRestarts) {
  // -2, and -0.5, which rounds away from zero to -1.
  for (const char* typed : {"1-3\r", "1-1.5\r"}) {
    SCOPED_TRACE(typed);
    ScriptedPlatform platform;
    platform.Type(typed);
    RunScripted(platform);
    // Comparing the complete list also fails if the tone sounds twice.
    EXPECT_EQ(platform.tones, (std::vector<ToneCall>{{40, 10}}));
    const Screen& waiting = Shown(platform);
    EXPECT_EQ(CellsUtf8(waiting, 22, 2, 52), "ILLEGAL FUNCTION-Press ENTER key to restart program");
    // Written in the colour the ENTER prompt left.
    EXPECT_EQ(waiting.At(22, 2).attribute, 0x70);
  }

  ScriptedPlatform restarted;
  // The first Enter ends the entry and brings up the message. The x and y are swallowed while it
  // waits, and only the second Enter restarts.
  restarted.Type("1-3\rxy\r");
  RunScripted(restarted);
  EXPECT_EQ(restarted.keys_left(), 0u);
  EXPECT_TRUE(SameScreen(Shown(restarted), FreshMenu()));
}

TEST(MainMenuTest, ChoiceBelowTheWholeRangeOverflows) {
  ScriptedPlatform platform;
  // 1 and -40000 give -39999, which is below -32768, the lowest 16-bit whole number. It therefore
  // ends as an overflow and not as an illegal function like -2.
  platform.Type("1-40000\r");
  RunScripted(platform);
  EXPECT_EQ(CellsUtf8(Shown(platform), 22, 2, 66),
            "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu");
  EXPECT_EQ(platform.tones.size(), 1u);
}

TEST(MainMenuTest, OverflowInTheHiddenEntryShowsItsMessageBlackOnLightGrey) {
  constexpr std::string_view kMessage =
      "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu";
  // The entry itself is black on black; its overflow must still be readable,
  // at first and after a restart alike.
  for (const char* keys : {"11E39\r", "1-40000\r\r11E39\r"}) {
    SCOPED_TRACE(keys);
    ScriptedPlatform platform;
    platform.Type(keys);
    RunScripted(platform);
    const Screen& waiting = Shown(platform);
    EXPECT_EQ(CellsUtf8(waiting, 22, 2, 66), kMessage);
    // With two hex digits a cell, offset 2 skips column 1, and the 65 characters of the message
    // take 130 digits.
    EXPECT_EQ(waiting.RowAttributes(22).substr(2, 2 * kMessage.size()),
              Repeat("70", static_cast<int>(kMessage.size())));
    // The second script has already sounded a tone for its first overflow, so only the last one is
    // checked.
    EXPECT_EQ(platform.tones.back(), (ToneCall{40, 10}));

    // Enter restarts the program as before.
    ScriptedPlatform restarted;
    restarted.Type(keys).Enter();
    RunScripted(restarted);
    EXPECT_EQ(restarted.keys_left(), 0u);
    EXPECT_TRUE(SameScreen(Shown(restarted), FreshMenu()));
  }
}

TEST(MainMenuTest, RestartRedrawsTheWholeCanvas) {
  // "2,3" in the hidden entry asks again on row 24; the Enter after the
  // second try scrolls rows 1-24 up. Then an overflow restarts the program.
  ScriptedPlatform platform;
  platform.Type("12,3\r1E39\r").Enter();
  RunScripted(platform);
  EXPECT_EQ(platform.keys_left(), 0u);
  // Asking again for the entry is silent. The one tone comes from the overflow.
  EXPECT_EQ(platform.tones.size(), 1u);
  // A full comparison catches any row that the scroll moved and the restart failed to redraw.
  EXPECT_TRUE(SameScreen(Shown(platform), FreshMenu()));
}

// Option 2 with a 30-year loan at 8% paid monthly.
void RegularPayments(ScriptedPlatform& platform) {
  // The answers go in as years, yearly rate, payments a year and principal. The keys end on the
  // result page with the bar on MAIN, so callers add only bar keys.
  platform.Extended(kDown).Enter().Type("30\r8\r12\r100000\r");
}

TEST(MainMenuTest, MainFromAResultPageDrawsTheMenuOverThePage) {
  ScriptedPlatform platform;
  RegularPayments(platform);
  platform.Enter();
  RunScripted(platform);
  const Screen& screen = Shown(platform);
  EXPECT_EQ(CellsUtf8(screen, 1, 2, 46), "Debtrix- Loan, Mortgage and Debt Calculations");
  EXPECT_EQ(CellsUtf8(screen, 4, 5, 22), "Debtrix- Main Menu");
  // The result window and the foot of the question window stay visible.
  EXPECT_EQ(CellsUtf8(screen, 4, 49, 69), "Regular Loan Payments");
  EXPECT_EQ(CellsUtf8(screen, 15, 15, 62), "Enter the amount of the loan principal:  $100000");
}

TEST(MainMenuTest, TitleIsBlankAfterAPrintUntilTheMenuComesBack) {
  ScriptedPlatform printed;
  RegularPayments(printed);
  printed.Extended(kRight).Enter();
  RunScripted(printed);
  // ASSERT is needed here because the next checks index the first print.
  ASSERT_EQ(printed.screen_prints.size(), 1u);
  // Printed rows and columns count from 0, so row 3 and offset 48 are screen row 4 and column 49,
  // where the result window has its heading.
  EXPECT_EQ(printed.screen_prints[0][3].substr(48, 21), "Regular Loan Payments");
  EXPECT_EQ(printed.screen_prints[0][0], std::string(80, ' '));
  EXPECT_EQ(CellsUtf8(Shown(printed), 1, 1, 68), std::string(68, ' '));
  EXPECT_EQ(CellsUtf8(Shown(printed), 1, 69, 79), "  FUNCTION ");

  ScriptedPlatform then_main;
  RegularPayments(then_main);
  // After the print the bar stands on MAIN again, so the second Enter brings the menu back and the
  // title with it.
  then_main.Extended(kRight).Enter().Enter();
  RunScripted(then_main);
  EXPECT_EQ(CellsUtf8(Shown(then_main), 1, 2, 46), "Debtrix- Loan, Mortgage and Debt Calculations");
  // The print redrew the canvas: no question window is left below the menu.
  EXPECT_EQ(CellsUtf8(Shown(then_main), 15, 15, 16), "░░");
}

TEST(MainMenuTest, DivisionByZeroInACalculationRestartsWithNothingRemembered) {
  ScriptedPlatform platform;
  // The term of 0 years is what makes the calculation divide by zero. The other answers are those
  // of RegularPayments.
  platform.Extended(kDown).Enter().Type("0\r8\r12\r100000\r");
  RunScripted(platform);
  EXPECT_EQ(CellsUtf8(Shown(platform), 22, 2, 52),
            "DIVISION BY ZERO-Press ENTER key to restart program");

  ScriptedPlatform restarted;
  restarted.Extended(kDown).Enter().Type("0\r8\r12\r100000\r").Enter();
  RunScripted(restarted);
  EXPECT_TRUE(SameScreen(Shown(restarted), FreshMenu()));
}

TEST(MainMenuTest, LongSessionOfTripsAndRestartsEndsOnExit) {
  // Many trips menu -> bar -> menu and restarts, then EXIT.
  ScriptedPlatform platform;
  // Each round goes to the bar and back through MAIN, then makes the illegal choice -2 and
  // restarts with the second Enter. If a trip or restart called the menu without returning, the
  // call depth would grow with each round.
  for (int i = 0; i < 2000; ++i) {
    platform.Esc().Enter();
    platform.Type("1-3\r\r");
  }
  platform.Esc().Extended(kLeft).Enter();
  const RunResult result = RunScripted(platform);
  EXPECT_TRUE(result.exited);
  // One tone for each illegal choice shows that no round was skipped.
  EXPECT_EQ(platform.tones.size(), 2000u);
}

}  // namespace
}  // namespace debtrix
