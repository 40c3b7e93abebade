/*
 * Runs the option selector on scripted keys and checks the choice it returns and the cells,
 * colours and Num Lock state it leaves. A menu has to be drawn into the session before the
 * selector is called. Keys that end in a choice let it return, while keys that run out make it
 * throw EndOfInput, which keeps the screen as it was in mid-wait. Choices 1 to 6 are options, 7
 * means leaving for the bar, and typed sums may also be fractions, zero or negative.
 */
#include "shell/option_selector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "support/raised_error.h"
#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::Raises;

using testing::CellsUtf8;
using testing::KeysOf;
using testing::RowUtf8;
using testing::ScriptedPlatform;

const Key kDown = Key::Extended(scan::kDown);
const Key kUp = Key::Extended(scan::kUp);
const Key kRight = Key::Extended(scan::kRight);
const Key kLeft = Key::Extended(scan::kLeft);
// Enter and Esc arrive as plain characters. Extended keys with the same codes 13 and 27 are tried
// separately in the table of choices.
const Key kEnter = Key::Char(13);
const Key kEsc = Key::Char(27);

MenuTable SixOptions() {
  MenuTable table;
  const char* texts[] = {
      "1. Loan Analysis, Missing Factors  ", "2. Calculate Regular Loan Payments ",
      "3. Calculate Last Loan Payment     ", "4. Calculate Remaining Loan Balance",
      "5. Calculate Loan Term             ", "6. Mortgage Amortization Table     "};
  // Entries are filled from index 1, so the index is the option number. Option 1 lies on row 6 and
  // option 6 on row 11.
  for (int i = 1; i <= 6; ++i) table.entries[i] = {5 + i, 4, texts[i - 1]};
  table.count = 6;
  return table;
}

// Joins typed text and named keys in one table row, with the keys of the left side pressed first.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A menu as the main menu leaves it: canvas, window, options in 0 on 7.
class OptionSelectorTest : public ::testing::Test {
 protected:
  OptionSelectorTest() { DrawMenu(session); }

  // Static, so that tests which build their own session can draw the same menu into it.
  static void DrawMenu(Session& s) {
    // The order matters, since each step draws over the one before: canvas, then window, then the
    // option lines.
    InitCanvas(s);
    MenuWindow(s);
    s.screen.SetColour(0, 7);
    const MenuTable table = SixOptions();
    for (int i = 1; i <= 6; ++i) {
      s.screen.SetCursor(table.entries[i].row, table.entries[i].column);
      s.screen.WriteLine(table.entries[i].text);
    }
  }
  void Queue(const std::vector<Key>& keys) {
    for (Key key : keys) platform.Press(key);
  }
  // Samples only the first cell of the option's line.
  uint8_t OptionAttribute(int option) const { return session.screen.At(5 + option, 4).attribute; }

  // Must stay declared before the session, which is built from it.
  ScriptedPlatform platform;
  Session session{platform};
};

struct SelectorCase {
  const char* name;
  std::vector<Key> keys;
  double choice;
};

TEST_F(OptionSelectorTest, KeysGiveTheChoice) {
  // A digit starts a hidden entry that is added to it, so 42 gives 4 + 2 = 6, while 53 gives 8,
  // which no option has, and the selector goes on waiting. P and H are in the list of idle keys
  // because their character codes, 80 and 72, equal the scan codes of Down and Up.
  const std::vector<SelectorCase> cases = {
      {"enter picks option 1", {kEnter}, 1},
      {"down moves on", {kDown, kDown, kEnter}, 3},
      {"down on option 6 wraps to 1", {kUp, kDown, kEnter}, 1},
      {"up on option 1 wraps to 6", {kUp, kEnter}, 6},
      {"right leaves for the bar", {kDown, kRight}, 7},
      {"left leaves for the bar", {kLeft}, 7},
      {"esc leaves for the bar", {kDown, kEsc}, 7},
      {"digit with an empty entry", KeysOf("3\r"), 3},
      {"digit plus the entry", KeysOf("42\r"), 6},
      {"fraction", KeysOf("2.5\r"), 2.5},
      {"negative sum", KeysOf("1-3\r"), -2},
      {"zero sum", KeysOf("1-1\r"), 0},
      {"blanks in the entry are skipped", KeysOf("2 1\r"), 3},
      {"zero and letters do nothing", KeysOf("0PHx") + std::vector<Key>{kDown, kEnter}, 2},
      {"a sum past the last option makes option 1 current",
       KeysOf("53\r") + std::vector<Key>{kEnter}, 1},
      {"and the next key goes on from option 1", KeysOf("53\r") + std::vector<Key>{kDown, kEnter},
       2},
      {"extended key with a digit's scan code acts as the digit",
       std::vector<Key>{Key::Extended('4')} + KeysOf("\r"), 4},
      {"extended 13 acts as enter", {kDown, Key::Extended(13)}, 2},
      {"extended 27 acts as esc", {kDown, Key::Extended(27)}, 7},
      {"other extended keys do nothing",
       {Key::Extended(scan::kF1), Key::Extended(scan::kHome), kDown, kEnter},
       2},
  };
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new platform and session for each case keep leftover keys and highlights from reaching the
    // next one.
    ScriptedPlatform keys(c.keys);
    Session run(keys);
    DrawMenu(run);
    const Real choice = OptionSelector(run, SixOptions());
    EXPECT_EQ(choice.ToDouble(), c.choice);
    EXPECT_EQ(keys.keys_left(), 0u);
    // Whichever way the selector is left, it must take the highlight off again.
    for (int option = 1; option <= 6; ++option)
      EXPECT_EQ(run.screen.At(5 + option, 4).attribute, 0x70) << "option " << option;
  }
}

TEST_F(OptionSelectorTest, NegativeFractionGivesTheReadSum) {
  Queue(KeysOf("1-0.6\r"));
  const Real choice = OptionSelector(session, SixOptions());
  // The sum comes back unrounded, so rounding is up to the caller. 0.4 has no exact binary form,
  // hence the tolerance.
  EXPECT_NEAR(choice.ToDouble(), 0.4, 1e-7);
}

TEST_F(OptionSelectorTest, StartShowsTheLabelTheKeyHelpAndTurnsNumLockOff) {
  // Num Lock must be on at first, or the later check would pass without the selector doing
  // anything.
  ASSERT_TRUE(platform.num_lock());
  EXPECT_THROW(OptionSelector(session, SixOptions()), EndOfInput);
  EXPECT_EQ(CellsUtf8(session.screen, 1, 69, 79), "    MENU   ");
  for (int c = 69; c <= 79; ++c) EXPECT_EQ(session.screen.At(1, c).attribute, 0x70) << c;
  // The help text takes columns 10 to 73, and the dark shade pattern fills the rest of the row.
  EXPECT_EQ(RowUtf8(session.screen, 24),
            "▓▓▓▓▓▓▓▓▓Use ↑ ↓ cursor keys to select options or ← → cursor keys to exit▓▓▓▓▓▓▓");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(session.screen.At(24, c).attribute, 0x78) << c;
  EXPECT_FALSE(platform.num_lock());
  // Option 1 is highlighted in white on black.
  EXPECT_EQ(CellsUtf8(session.screen, 6, 4, 38), "1. Loan Analysis, Missing Factors  ");
  for (int c = 4; c <= 38; ++c) EXPECT_EQ(session.screen.At(6, c).attribute, 0x0f) << c;
  EXPECT_EQ(OptionAttribute(2), 0x70);
}

TEST_F(OptionSelectorTest, HighlightFollowsTheCursorKeys) {
  // The highlight goes from 1 to 2, to 3 and back to 2.
  Queue({kDown, kDown, kUp});
  EXPECT_THROW(OptionSelector(session, SixOptions()), EndOfInput);
  for (int option = 1; option <= 6; ++option)
    EXPECT_EQ(OptionAttribute(option), option == 2 ? 0x0f : 0x70) << option;
}

TEST_F(OptionSelectorTest, EnterAndCursorKeysRestoreBothRowsButEscLeavesTheHelp) {
  struct Case {
    const char* name;
    Key key;
    bool help_stays;
  };
  const Case cases[] = {{"enter", kEnter, false}, {"right", kRight, false}, {"esc", kEsc, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform keys;
    keys.Press(c.key);
    Session run(keys);
    DrawMenu(run);
    // The choice is ignored here, as only the rows left behind matter.
    OptionSelector(run, SixOptions());
    EXPECT_EQ(CellsUtf8(run.screen, 24, 10, 12), c.help_stays ? "Use" : "▓▓▓");
    EXPECT_EQ(run.screen.At(22, 3), (Cell{176, 0x78}));
  }
}

TEST_F(OptionSelectorTest, HiddenEntryIsBlackOnBlackAndTheConfirmationIsWiped) {
  // The 2 is the option digit and .5 the entry. Without an Enter the selector is still reading
  // when the keys run out.
  Queue(KeysOf("2"));
  Queue(KeysOf(".5"));
  EXPECT_THROW(OptionSelector(session, SixOptions()), EndOfInput);
  // While the entry is typed: prompt and typing at row 22 from column 3, unseen.
  EXPECT_EQ(CellsUtf8(session.screen, 22, 3, 5), " .5");
  for (int c = 3; c <= 5; ++c) EXPECT_EQ(session.screen.At(22, c).attribute, 0x00) << c;
  // No option is highlighted while the entry is read.
  for (int option = 1; option <= 6; ++option) EXPECT_EQ(OptionAttribute(option), 0x70);

  // The same entry, now finished with Enter, is accepted, and row 22 must then show the plain
  // pattern over its full width.
  ScriptedPlatform keys;
  keys.Type("2.5\r");
  Session run(keys);
  DrawMenu(run);
  EXPECT_EQ(OptionSelector(run, SixOptions()).ToDouble(), 2.5);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(run.screen.At(22, c), (Cell{176, 0x78})) << c;
}

TEST_F(OptionSelectorTest, SumPastTheLastOptionShowsNoHighlightUntilTheNextKey) {
  // 5 + 3 = 8 is past option 6, so the selector does not return and waits for another key.
  Queue(KeysOf("53\r"));
  EXPECT_THROW(OptionSelector(session, SixOptions()), EndOfInput);
  for (int option = 1; option <= 6; ++option) EXPECT_EQ(OptionAttribute(option), 0x70) << option;
  // The black cells of the entry stay on row 22.
  EXPECT_EQ(session.screen.At(22, 3).attribute, 0x00);
  // This is the typed 3 after the prompt's blank. An accepted sum wipes the row, but this one does
  // not.
  EXPECT_EQ(CellsUtf8(session.screen, 22, 3, 4), " 3");

  // Any key that leads back to the highlight draws option 1.
  ScriptedPlatform more;
  // The x selects nothing, yet it is enough to bring the highlight back.
  more.Type("53\rx");
  Session run(more);
  DrawMenu(run);
  EXPECT_THROW(OptionSelector(run, SixOptions()), EndOfInput);
  EXPECT_EQ(run.screen.At(6, 4).attribute, 0x0f);
}

TEST_F(OptionSelectorTest, TooLargeAnEntryRaisesOverflow) {
  Queue(KeysOf("11E39\r"));
  // The entry after the first 1 is 1E39, which is out of range. The error leaves the selector, so
  // its caller has to handle it.
  EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { OptionSelector(session, SixOptions()); }));
}

}  // namespace
}  // namespace debtrix
