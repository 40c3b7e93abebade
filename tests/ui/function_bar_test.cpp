/*
 * Drives the function bar with scripted keys and checks both the choice it returns and the cells
 * it leaves on the screen. In the fixture tests the keys are queued first, BarItems draws row 23,
 * and SelectBarItem then reads keys until Enter or Up settles a choice. When the script runs out,
 * the next read throws EndOfInput, which freezes the bar as it waits so that the highlight and
 * help can be looked at. Table tests that need a screen build a new platform and session for each
 * case, so no keys or cells carry over. BarKeyStep is tested on a slot and a key alone, without a
 * screen.
 */
#include "ui/function_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::RowUtf8;
using testing::ScriptedPlatform;

const Key kRight = Key::Extended(scan::kRight);
const Key kLeft = Key::Extended(scan::kLeft);
const Key kUp = Key::Extended(scan::kUp);
const Key kEnter = Key::Char(13);

// First column of each item's slot on row 23, counted from 1. Slots are 9 columns wide and start
// 11 apart, so two columns separate them: MAIN covers 4 to 12 and PRINT starts at 15.
constexpr int kSlotColumns[] = {4, 15, 26, 37};
// Each name is padded to the full 9 columns because SlotText reads that many cells. The leading
// blank is the cell that takes the marker while the item is highlighted.
const char* const kNames[] = {" MAIN    ", " PRINT   ", " INFO    ", " EXIT    "};

class FunctionBarTest : public ::testing::Test {
 protected:
  FunctionBarTest() { InitCanvas(session); }

  void Queue(const std::vector<Key>& keys) {
    for (Key key : keys) platform.Press(key);
  }
  // Runs the bar until its keys run out, leaving the screen as it waits.
  void RunUntilWaiting(const std::vector<Key>& keys) {
    Queue(keys);
    BarItems(session);
    // Only moves and ignored keys may be passed in: Enter or Up would settle a choice, and the
    // call would return instead of throwing.
    EXPECT_THROW(SelectBarItem(session), EndOfInput);
  }
  // Items count from 1 and the arrays from 0. Both end columns are included, so item 2 reads
  // columns 15 to 23.
  std::string SlotText(int item) const {
    const int column = kSlotColumns[item - 1];
    return CellsUtf8(session.screen, 23, column, column + 8);
  }
  uint8_t SlotAttribute(int item) const {
    return session.screen.At(23, kSlotColumns[item - 1]).attribute;
  }

  // Must stay declared before session: members are built in this order, and session is constructed
  // from platform.
  ScriptedPlatform platform;
  Session session{platform};
};

TEST_F(FunctionBarTest, BarItemsDrawsTheFourItemsAtRest) {
  // Leaves text on row 22 so that the last loop proves BarItems redraws the message row as well as
  // the slots.
  RestoreMessageRow(session);
  session.screen.SetCursor(22, 5);
  session.screen.Write("old message");
  BarItems(session);
  for (int item = 1; item <= 4; ++item) {
    EXPECT_EQ(SlotText(item), kNames[item - 1]);
    for (int c = kSlotColumns[item - 1]; c < kSlotColumns[item - 1] + 9; ++c)
      EXPECT_EQ(session.screen.At(23, c).attribute, 0x07) << c;
  }
  // The last three slots stay empty black cells.
  for (int column : {48, 59, 70}) EXPECT_EQ(session.screen.At(23, column), (Cell{0, 0x09}));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(session.screen.At(22, c), (Cell{176, 0x78})) << c;
}

// The keys must end with the one that settles the choice: the test takes the expected colour from
// the last key and requires the script to be used up.
struct ChoiceCase {
  const char* name;
  std::vector<Key> keys;
  BarItem choice;
};

TEST_F(FunctionBarTest, KeysChooseItems) {
  // Four Rights from MAIN pass PRINT, INFO and EXIT and come back to MAIN. The last case moves to
  // PRINT first, so an ignored key that moved or chose would be likely to show as another result
  // or as keys left over.
  const std::vector<ChoiceCase> cases = {
      {"enter chooses main", {kEnter}, BarItem::Main},
      {"right moves on", {kRight, kEnter}, BarItem::Print},
      {"right on exit wraps to main", {kRight, kRight, kRight, kRight, kEnter}, BarItem::Main},
      {"left on main wraps to exit", {kLeft, kEnter}, BarItem::Exit},
      {"left twice", {kLeft, kLeft, kEnter}, BarItem::Info},
      {"right then left", {kRight, kRight, kLeft, kEnter}, BarItem::Print},
      {"up returns main from anywhere", {kRight, kRight, kUp}, BarItem::Main},
      {"extended 13 acts as enter", {kRight, Key::Extended(13)}, BarItem::Print},
      {"esc, digits, letters and other keys do nothing",
       {kRight, Key::Char(27), Key::Char('1'), Key::Char('4'), Key::Char('x'),
        Key::Extended(scan::kDown), Key::Extended(scan::kF1), kEnter},
       BarItem::Print},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform keys(c.keys);
    Session run(keys);
    InitCanvas(run);
    BarItems(run);
    EXPECT_EQ(SelectBarItem(run), c.choice);
    EXPECT_EQ(keys.keys_left(), 0u);
    // The item left last is drawn in its own slot: blue when chosen with Enter.
    const Key last = c.keys.back();
    // Up returns Main without choosing it, so no slot may turn blue in that case.
    const uint8_t expected = last == kUp ? 0x07 : 0x01;
    for (int item = 1; item <= 4; ++item) {
      const uint8_t attribute = run.screen.At(23, kSlotColumns[item - 1]).attribute;
      // BarItem counts from 0 in bar order, item from 1: Print is 1 and matches item 2.
      const bool chosen = item == static_cast<int>(c.choice) + 1;
      EXPECT_EQ(attribute, chosen ? expected : 0x07) << "item " << item;
    }
    EXPECT_EQ(run.screen.CurrentAttribute(), 0x07);
  }
}

// Slots count from 0 here, unlike the items 1 to 4 of the other tests. Only Move changes the slot;
// Choose, Leave and Stay hand back the one passed in.
TEST(BarKeyStep, EachKeyMovesChoosesLeavesOrStays) {
  const Key kDown = Key::Extended(scan::kDown);
  struct Case {
    int slot;
    Key key;
    BarStep step;
  };
  const Case cases[] = {
      {0, kRight, {BarAction::Move, 1}},
      {2, kRight, {BarAction::Move, 3}},
      {3, kRight, {BarAction::Move, 0}},  // EXIT wraps to MAIN
      {0, kLeft, {BarAction::Move, 3}},   // MAIN wraps to EXIT
      {3, kLeft, {BarAction::Move, 2}},
      {1, kEnter, {BarAction::Choose, 1}},
      {3, Key::Extended(13), {BarAction::Choose, 3}},
      {2, kUp, {BarAction::Leave, 2}},
      {0, kUp, {BarAction::Leave, 0}},
      {1, kDown, {BarAction::Stay, 1}},
      {2, Key::Char(27), {BarAction::Stay, 2}},
      {2, Key::Char('3'), {BarAction::Stay, 2}},
      {0, Key::Char(' '), {BarAction::Stay, 0}},
      {0, Key::Extended(scan::kF1), {BarAction::Stay, 0}},
      // A character whose code happens to be a cursor key's scan code.
      {1, Key::Char(scan::kRight), {BarAction::Stay, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarKeyStep(c.slot, c.key), c.step)
        << "slot " << c.slot << ", key " << int{c.key.code} << "/" << int{c.key.scan};
  }
}

// INFO's page in these tests: a mark in the work area.
void MarkInfo(Session& session) {
  session.screen.SetCursor(10, 30);
  session.screen.Write("INFO PAGE");
}

// INFO is not returned as a choice: RunBar calls the page function and reads on from MAIN. In
// "info, then print" the keys after INFO are Right and Enter, which give PRINT from MAIN; had the
// highlight stayed on INFO, they would give EXIT.
TEST_F(FunctionBarTest, RunBarShowsInfoAndTheBarAgainUntilAnotherChoice) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    BarChoice choice;
    bool info_shown;
  };
  const std::vector<Case> cases = {
      {"main", {kEnter}, BarChoice::Main, false},
      {"print", {kRight, kEnter}, BarChoice::Print, false},
      {"exit", {kLeft, kEnter}, BarChoice::Exit, false},
      {"up", {kRight, kUp}, BarChoice::Main, false},
      {"info, then print", {kRight, kRight, kEnter, kRight, kEnter}, BarChoice::Print, true},
      {"info twice, then exit",
       {kLeft, kLeft, kEnter, kLeft, kLeft, kEnter, kLeft, kEnter},
       BarChoice::Exit,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform keys(c.keys);
    Session run(keys);
    InitCanvas(run);
    EXPECT_EQ(RunBar(run, MarkInfo), c.choice);
    EXPECT_EQ(keys.keys_left(), 0u);
    // The mark survives the later choice, so finding it tells whether the page function ran.
    EXPECT_EQ(CellsUtf8(run.screen, 10, 30, 38) == "INFO PAGE", c.info_shown);
  }
  // After INFO the bar starts again on MAIN, its items drawn afresh.
  Queue({kRight, kRight, kEnter});
  // The script ends with the Enter that chooses INFO, so the throw comes from the first read of
  // the restarted bar.
  EXPECT_THROW(RunBar(session, MarkInfo), EndOfInput);
  EXPECT_EQ(CellsUtf8(session.screen, 10, 30, 38), "INFO PAGE");
  EXPECT_EQ(session.screen.At(23, 4).character, 16);
  EXPECT_EQ(SlotText(3), kNames[2]);
}

TEST_F(FunctionBarTest, EnterDrawsTheChoiceInBlueAndRestoresTheBands) {
  Queue({kRight, kEnter});
  BarItems(session);
  ASSERT_EQ(SelectBarItem(session), BarItem::Print);
  EXPECT_EQ(SlotText(2), " PRINT   ");
  for (int c = 15; c <= 23; ++c) EXPECT_EQ(session.screen.At(23, c).attribute, 0x01) << c;
  EXPECT_EQ(SlotAttribute(1), 0x07);
  // While the bar waited, row 22 held the item's help and row 24 the cursor key help. Both must be
  // plain shade again over the full width.
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(session.screen.At(22, c), (Cell{176, 0x78})) << c;
    EXPECT_EQ(session.screen.At(24, c), (Cell{178, 0x78})) << c;
  }
}

// The highlight stands on INFO when Up is pressed. Comparing the full names also proves that the
// marker is gone, since it would replace a leading blank.
TEST_F(FunctionBarTest, UpLeavesTheCurrentItemAtRest) {
  Queue({kRight, kRight, kUp});
  BarItems(session);
  ASSERT_EQ(SelectBarItem(session), BarItem::Main);
  for (int item = 1; item <= 4; ++item) {
    EXPECT_EQ(SlotText(item), kNames[item - 1]);
    EXPECT_EQ(SlotAttribute(item), 0x07) << item;
  }
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(session.screen.At(22, c), (Cell{176, 0x78})) << c;
    EXPECT_EQ(session.screen.At(24, c), (Cell{178, 0x78})) << c;
  }
}

// The keyword columns are screen columns, both included. Help starts at column 3, so index i of
// the text lies in column 3 + i: PRINT begins at index 19 and covers 22 to 26.
struct HelpCase {
  int item;
  const char* help;
  int keyword_first;
  int keyword_last;
};

TEST_F(FunctionBarTest, HelpTextShowsTheKeywordInWhiteAtItsColumn) {
  const HelpCase cases[] = {
      {1, "Press ENTER key to Select from MAIN menu", 34, 37},
      {2, "Press ENTER key to PRINT this Page", 22, 26},
      {3, "Press ENTER key to view Program INFO", 35, 38},
      {4, "To EXIT this Program Press ENTER key", 6, 9},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.help);
    ScriptedPlatform keys;
    for (int i = 1; i < c.item; ++i) keys.Press(kRight);
    Session run(keys);
    InitCanvas(run);
    BarItems(run);
    EXPECT_THROW(SelectBarItem(run), EndOfInput);

    const std::string help = c.help;
    // Column of the last help character: 36 characters starting at column 3 end at 38.
    const int last = 2 + static_cast<int>(help.size());
    EXPECT_EQ(CellsUtf8(run.screen, 22, 3, last), help);
    for (int col = 3; col <= last; ++col) {
      const bool keyword = col >= c.keyword_first && col <= c.keyword_last;
      EXPECT_EQ(run.screen.At(22, col).attribute, keyword ? 0x0f : 0x07) << col;
    }
    // The rest of the row is the band: nothing follows INFO, for one.
    for (int col = last + 1; col <= 80; ++col)
      EXPECT_EQ(run.screen.At(22, col), (Cell{176, 0x78})) << col;
    EXPECT_EQ(run.screen.At(22, 2), (Cell{176, 0x78}));

    // The highlighted item: the marker and its name in white; the others at rest.
    const int column = kSlotColumns[c.item - 1];
    // The marker replaces the name's leading blank, hence substr(1); the slot stays 9 cells wide.
    EXPECT_EQ(CellsUtf8(run.screen, 23, column, column + 8),
              "►" + std::string(kNames[c.item - 1]).substr(1));
    EXPECT_EQ(run.screen.At(23, column).attribute, 0x0f);
    for (int other = 1; other <= 4; ++other) {
      if (other != c.item) {
        EXPECT_EQ(run.screen.At(23, kSlotColumns[other - 1]).attribute, 0x07);
      }
    }
  }
}

TEST_F(FunctionBarTest, StartShowsTheLabelTheKeyHelpAndTurnsNumLockOff) {
  session.screen.SetCursor(24, 1);
  session.screen.WriteKeepingAttributes("selector help left over");
  // Num Lock has to be on beforehand, or the check that it is off at the end would prove nothing.
  ASSERT_TRUE(platform.num_lock());
  RunUntilWaiting({});
  EXPECT_EQ(CellsUtf8(session.screen, 1, 69, 79), "  FUNCTION ");
  for (int c = 69; c <= 79; ++c) EXPECT_EQ(session.screen.At(1, c).attribute, 0x70) << c;
  EXPECT_EQ(RowUtf8(session.screen, 24),
            "▓▓▓▓▓▓▓▓▓▓▓▓Use ← → cursor keys for Functions or ↑ cursor key to exit▓▓▓▓▓▓▓▓▓▓▓");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(session.screen.At(24, c).attribute, 0x78) << c;
  EXPECT_FALSE(platform.num_lock());
  EXPECT_FALSE(session.screen.row25_touched());
}

// The first call ends on INFO. The second gets no keys, so a marker in column 4 shows that the
// highlight is not kept between calls.
TEST_F(FunctionBarTest, StateStartsOnMainAtEveryCall) {
  Queue({kRight, kRight, kEnter});
  BarItems(session);
  ASSERT_EQ(SelectBarItem(session), BarItem::Info);
  RunUntilWaiting({});
  EXPECT_EQ(session.screen.At(23, 4).character, 16);
  EXPECT_EQ(SlotAttribute(3), 0x07);
}

TEST_F(FunctionBarTest, PrintScreenSendsAll25RowsOfCharacters) {
  session.screen.SetCursor(6, 41);
  session.screen.SetColour(15, 0);
  session.screen.Write("PAYMENT");
  PrintScreen(session);
  ASSERT_EQ(platform.screen_prints.size(), 1u);
  const auto& rows = platform.screen_prints[0];
  ASSERT_EQ(rows.size(), 25u);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rows[r - 1], session.screen.RowText(r)) << r;
  // Row 6, column 41 is index 5, offset 40, as each cell gives one character.
  EXPECT_EQ(rows[5].substr(40, 7), "PAYMENT");
}

}  // namespace
}  // namespace debtrix
