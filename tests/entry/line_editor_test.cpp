/*
 * Checks the editor behind typed answers, first key by key through LineEditor::HandleKey and then
 * as whole lines through EditLine. An editor starts where the session's cursor stands and writes
 * its text to the screen as keys arrive, so the cases compare text, cursor index, cells and tones
 * together. Insert mode lives in the session's state, not in the editor. Text may run over row
 * ends, and when it fills the last cell of row 24 the screen scrolls and the editor's start row
 * moves up with it. EditLine adds the waiting, the cursor's look and the final placement after
 * Enter.
 */
#include "entry/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/scripted_platform.h"

namespace debtrix {
namespace {

using testing::ScriptedPlatform;
using testing::ToneCall;

// Characters and extended keys are separate sets even when their numbers agree: character 28 moves
// the cursor right, while extended code 28 is refused with a beep.
constexpr Key Ch(char c) {
  return Key::Char(static_cast<uint8_t>(c));
}
constexpr Key Ext(uint8_t scan_code) {
  return Key::Extended(scan_code);
}

// The comparison is on the whole list, so the order counts and a second beep would fail it.
const std::vector<ToneCall> kRefusalBeep = {{1000, 1}, {500, 1}};

// An editor at (10, 20) on a row filled with dots, so that a cell the
// editor blanks shows as a space and one it never touched as a dot.
class LineEditorTest : public ::testing::Test {
 protected:
  static constexpr int kRow = 10;
  static constexpr int kColumn = 20;

  LineEditorTest() : session(platform) {
    session.screen.SetColour(0, 7);
    session.screen.SetCursor(kRow, 1);
    session.screen.Write(std::string(80, '.'));
    // This must come last: writing the dots moves the cursor, and the editor takes its start from
    // wherever the cursor is when it is built.
    session.screen.SetCursor(kRow, kColumn);
  }

  // The cells from the editor's start onward.
  std::string Cells(int count) const {
    return session.screen.RowText(kRow).substr(kColumn - 1, count);
  }

  // ASSERT_FALSE needs a function returning void, and a failure leaves just this helper, not the
  // test that called it.
  void TypeText(LineEditor& editor, const std::string& text) {
    for (char c : text) ASSERT_FALSE(editor.HandleKey(Ch(c)));
  }

  // Declared before the session because members are built in declaration order and the session's
  // constructor takes the platform.
  ScriptedPlatform platform;
  Session session;
};

struct Step {
  Key key;
  std::string text;
  int cursor;         // cursor index after the key
  std::string cells;  // the eight cells from the start after the key
  bool insert_mode;
};

// The steps run on one editor, so each expected row builds on the one before it.
struct EditCase {
  const char* name;
  std::vector<Step> steps;
};

// Control characters stand in for the extended keys here: 29 is Left, 28 Right, 18 Insert, 127
// Del, 14 End and 5 Ctrl-End. The dots show which cells were touched. Backspace at index 2 of
// "abc" gives "ac" and a space in the third cell, since the closed-up text must blank the cell it
// frees. Moving, End, Ctrl-End and Esc turn insert mode off, but Backspace and Del leave it on.
const EditCase kEditCases[] = {
    {"OverwriteReplacesUnderCursor",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch('c'), "abc", 3, "abc.....", false},
      {Ext(scan::kLeft), "abc", 2, "abc.....", false},
      {Ch(29), "abc", 1, "abc.....", false},
      {Ch('X'), "aXc", 2, "aXc.....", false},
      {Ch('Y'), "aXY", 3, "aXY.....", false},
      {Ch('Z'), "aXYZ", 4, "aXYZ....", false}}},
    {"InsertPushesTheRestRight",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ext(scan::kLeft), "ab", 1, "ab......", false},
      {Ext(scan::kInsert), "ab", 1, "ab......", true},
      {Ch('X'), "aXb", 2, "aXb.....", true},
      {Ch('Y'), "aXYb", 3, "aXYb....", true},
      {Ch(18), "aXYb", 3, "aXYb....", false},
      {Ch('Z'), "aXYZ", 4, "aXYZ....", false}}},
    {"BackspaceDeletesLeftAndClosesUp",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch('c'), "abc", 3, "abc.....", false},
      {Ch(29), "abc", 2, "abc.....", false},
      {Ch(8), "ac", 1, "ac .....", false},
      {Ch(8), "c", 0, "c  .....", false},
      {Ch(8), "c", 0, "c  .....", false}}},
    {"DelClosesUpAndBlanksTheFreedCell",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch('c'), "abc", 3, "abc.....", false},
      {Ch('d'), "abcd", 4, "abcd....", false},
      {Ext(scan::kDelete), "abcd", 4, "abcd....", false},
      {Ch(29), "abcd", 3, "abcd....", false},
      {Ch(29), "abcd", 2, "abcd....", false},
      {Ch(29), "abcd", 1, "abcd....", false},
      {Ext(scan::kDelete), "acd", 1, "acd ....", false},
      {Ch(127), "ad", 1, "ad  ....", false},
      {Ch(127), "a", 1, "a   ....", false},
      {Ch(127), "a", 1, "a   ....", false}}},
    {"RightAndEndStopAtTheEnd",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch(29), "ab", 1, "ab......", false},
      {Ch(29), "ab", 0, "ab......", false},
      {Ch(29), "ab", 0, "ab......", false},
      {Ext(scan::kRight), "ab", 1, "ab......", false},
      {Ch(28), "ab", 2, "ab......", false},
      {Ch(28), "ab", 2, "ab......", false},
      {Ch(29), "ab", 1, "ab......", false},
      {Ch(29), "ab", 0, "ab......", false},
      {Ch(14), "ab", 2, "ab......", false},
      {Ch(29), "ab", 1, "ab......", false},
      {Ext(scan::kEnd), "ab", 2, "ab......", false}}},
    {"CtrlEndRemovesFromTheCursor",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch('c'), "abc", 3, "abc.....", false},
      {Ch('d'), "abcd", 4, "abcd....", false},
      {Ch(29), "abcd", 3, "abcd....", false},
      {Ch(29), "abcd", 2, "abcd....", false},
      {Ext(scan::kCtrlEnd), "ab", 2, "ab  ....", false},
      {Ch(29), "ab", 1, "ab  ....", false},
      {Ch(5), "a", 1, "a   ....", false}}},
    {"EscClearsTheCellsAndReturnsToTheStart",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch('c'), "abc", 3, "abc.....", false},
      {Ch(29), "abc", 2, "abc.....", false},
      {Ch(27), "", 0, "   .....", false},
      {Ch('z'), "z", 1, "z  .....", false}}},
    {"CursorKeysTurnInsertOff",
     {{Ch(18), "", 0, "........", true},
      {Ch('a'), "a", 1, "a.......", true},
      {Ch(29), "a", 0, "a.......", false},
      {Ch(18), "a", 0, "a.......", true},
      {Ch(28), "a", 1, "a.......", false},
      {Ch(18), "a", 1, "a.......", true},
      {Ch(14), "a", 1, "a.......", false},
      {Ch(18), "a", 1, "a.......", true},
      {Ch(5), "a", 1, "a.......", false},
      {Ch(18), "a", 1, "a.......", true},
      {Ch(27), "", 0, " .......", false},
      {Ch(18), "", 0, " .......", true},
      {Ch(8), "", 0, " .......", true},
      {Ch(127), "", 0, " .......", true}}},
    // Tab from column 20 types 8 - 20 mod 8 = 4 spaces, then 8 from column 24.
    {"TabTypesSpacesToTheNextStop",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch(29), "a", 0, "a.......", false},
      {Ch(9), "    ", 4, "    ....", false},
      {Ch('b'), "    b", 5, "    b...", false}}},
    // In insert mode each space of a Tab goes in before the cursor.
    {"TabInInsertModePushesTheRestRight",
     {{Ch('a'), "a", 1, "a.......", false},
      {Ch('b'), "ab", 2, "ab......", false},
      {Ch(29), "ab", 1, "ab......", false},
      {Ch(29), "ab", 0, "ab......", false},
      {Ch(18), "ab", 0, "ab......", true},
      {Ch(9), "    ab", 4, "    ab..", true}}},
    {"CtrlPageDownTypesCharacterOne",
     {{Ext(scan::kCtrlPageDown), "\x01", 1, "\x01.......", false},
      {Ch(1), "\x01\x01", 2, "\x01\x01......", false}}},
};

TEST_F(LineEditorTest, KeysChangeTextCursorAndCells) {
  for (const EditCase& edit : kEditCases) {
    SCOPED_TRACE(edit.name);
    // A fresh platform and session for each case keep insert mode, cells and tones from leaking
    // into the next one.
    ScriptedPlatform case_platform;
    Session case_session(case_platform);
    case_session.screen.SetCursor(kRow, 1);
    case_session.screen.Write(std::string(80, '.'));
    case_session.screen.SetCursor(kRow, kColumn);
    LineEditor editor(case_session);
    for (size_t i = 0; i < edit.steps.size(); ++i) {
      const Step& step = edit.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      EXPECT_FALSE(editor.HandleKey(step.key));
      EXPECT_EQ(editor.text(), step.text);
      EXPECT_EQ(editor.cursor_index(), step.cursor);
      EXPECT_EQ(case_session.screen.cursor_row(), kRow);
      // Adding the index to the start column works because these short texts never reach the end
      // of the row.
      EXPECT_EQ(case_session.screen.cursor_column(), kColumn + step.cursor);
      EXPECT_EQ(case_session.screen.RowText(kRow).substr(kColumn - 1, 8), step.cells);
      EXPECT_EQ(case_session.state.insert_mode, step.insert_mode);
    }
    // Keys with nothing to do, such as Left at the start or Del at the end, are silent; the beep
    // is for refused keys and a full text.
    EXPECT_TRUE(case_platform.tones.empty());
  }
}

// Esc writes blanks as well as the letters that came before, and both must use colour 0 on 7,
// which is 0x70.
TEST_F(LineEditorTest, EchoesInTheCurrentColourWithoutChangingIt) {
  LineEditor editor(session);
  TypeText(editor, "ab");
  editor.HandleKey(Ch(27));
  EXPECT_EQ(session.screen.At(kRow, kColumn).attribute, 0x70);
  EXPECT_EQ(session.screen.At(kRow, kColumn + 1).attribute, 0x70);
  EXPECT_EQ(session.screen.foreground(), 0);
  EXPECT_EQ(session.screen.background(), 7);
}

TEST_F(LineEditorTest, RefusedKeysBeepAndChangeNothing) {
  const Key refused[] = {Ext(scan::kUp),
                         Ext(scan::kDown),
                         Ext(scan::kHome),
                         Ext(scan::kCtrlHome),
                         Ext(scan::kCtrlLeft),
                         Ext(scan::kCtrlRight),
                         Ext(28),
                         Ext(scan::kF1),
                         Ext(scan::kPageUp),
                         Ch(2),
                         Ch(6),
                         Ch(10),
                         Ch(11),
                         Ch(12),
                         Ch(30),
                         Ch(31)};
  LineEditor editor(session);
  TypeText(editor, "abc");
  editor.HandleKey(Ch(29));
  // Insert mode is switched on after the Left key, which would turn it off. With the cursor inside
  // the text as well, a refused key that moved, deleted or reset anything would show.
  session.state.insert_mode = true;
  const std::string row_before = session.screen.RowText(kRow);
  for (Key key : refused) {
    SCOPED_TRACE(::testing::PrintToString(static_cast<int>(key.code)) + "/" +
                 ::testing::PrintToString(static_cast<int>(key.scan)));
    // Cleared for each key so that the beep compared below belongs to that key alone.
    platform.tones.clear();
    EXPECT_FALSE(editor.HandleKey(key));
    EXPECT_EQ(platform.tones, kRefusalBeep);
    EXPECT_EQ(editor.text(), "abc");
    EXPECT_EQ(editor.cursor_index(), 2);
    EXPECT_EQ(session.screen.RowText(kRow), row_before);
    EXPECT_TRUE(session.state.insert_mode);
  }
}

TEST_F(LineEditorTest, TextStopsAt255Characters) {
  // From here 255 characters fill rows 2 to 4 and 15 cells of row 5, so the text neither scrolls
  // nor meets the dots on row 10.
  session.screen.SetCursor(2, 1);
  LineEditor editor(session);
  TypeText(editor, std::string(254, 'x'));
  EXPECT_TRUE(platform.tones.empty());
  editor.HandleKey(Ch('y'));
  EXPECT_EQ(editor.text().size(), 255u);
  EXPECT_TRUE(platform.tones.empty());

  editor.HandleKey(Ch('z'));
  EXPECT_EQ(platform.tones, kRefusalBeep);
  EXPECT_EQ(editor.text(), std::string(254, 'x') + "y");
  EXPECT_EQ(editor.cursor_index(), 255);
  // 255 less three full rows of 80 is 15, so the last accepted character sits at column 15 and a
  // wrongly echoed one would appear here.
  EXPECT_EQ(session.screen.At(5, 16).character, ' ');  // the 256th cell stays blank

  // Insert mode refuses too, but overwriting inside a full text is allowed.
  platform.tones.clear();
  editor.HandleKey(Ch(29));
  editor.HandleKey(Ch(18));
  editor.HandleKey(Ch('i'));
  EXPECT_EQ(platform.tones, kRefusalBeep);
  EXPECT_EQ(editor.text().back(), 'y');
  // The refused key left insert mode on, so this second 18 turns it off. The "o" then replaces the
  // "y" at index 254 and the length stays 255.
  editor.HandleKey(Ch(18));
  editor.HandleKey(Ch('o'));
  EXPECT_EQ(editor.text(), std::string(254, 'x') + "o");
}

// Single characters may fill the text up to 255, but a Tab that would bring it to 255 is refused
// as a whole, with none of its spaces typed.
TEST_F(LineEditorTest, TabRefusedWhenTheLengthWouldReach255) {
  struct TabCase {
    int start_column;
    int length;      // text before the Tab
    int new_length;  // after it; unchanged when refused
    bool refused;
  };
  // From (2, 2) 246 characters leave the cursor at column 8: 8 spaces make
  // 254. From (2, 1) 247 characters do the same and would make 255.
  const TabCase cases[] = {{2, 246, 254, false}, {1, 247, 247, true}, {1, 246, 247, false}};
  for (const TabCase& tab : cases) {
    SCOPED_TRACE(tab.length);
    ScriptedPlatform case_platform;
    Session case_session(case_platform);
    case_session.screen.SetCursor(2, tab.start_column);
    LineEditor editor(case_session);
    for (int i = 0; i < tab.length; ++i) editor.HandleKey(Ch('x'));
    // In the third case 246 characters from column 1 leave the cursor at column 7, so the Tab adds
    // 8 - 7 = 1 space and gives 247. The length after the Tab decides, not the length before it.
    editor.HandleKey(Ch(9));
    EXPECT_EQ(static_cast<int>(editor.text().size()), tab.new_length);
    EXPECT_EQ(case_platform.tones, tab.refused ? kRefusalBeep : std::vector<ToneCall>{});
  }
}

TEST_F(LineEditorTest, LongAnswerWrapsPastColumn80) {
  session.screen.SetCursor(kRow, 76);
  LineEditor editor(session);
  TypeText(editor, "0123456789");
  // Columns 76 to 80 take the first five characters and the other five go on at column 1 of the
  // next row, leaving the cursor at column 6.
  EXPECT_EQ(session.screen.RowText(kRow).substr(75), "01234");
  EXPECT_EQ(session.screen.RowText(kRow + 1).substr(0, 5), "56789");
  EXPECT_EQ(editor.cursor_row(), kRow + 1);
  EXPECT_EQ(editor.cursor_column(), 6);
  EXPECT_EQ(editor.start_row(), kRow);

  // Deleting near the start closes the text up across the row end.
  for (int i = 0; i < 10; ++i) editor.HandleKey(Ch(29));
  // The ten Left keys went back over the row end to the start, so this removes the "0". The "5"
  // moves up from row 11 to column 80 of row 10, and the freed fifth cell of row 11 is blanked.
  editor.HandleKey(Ch(127));
  EXPECT_EQ(editor.text(), "123456789");
  EXPECT_EQ(session.screen.RowText(kRow).substr(75), "12345");
  EXPECT_EQ(session.screen.RowText(kRow + 1).substr(0, 5), "6789 ");
}

TEST_F(LineEditorTest, AnswerRunningPastRow24ScrollsAndKeepsItsCells) {
  Screen& screen = session.screen;
  screen.SetCursor(2, 1);
  screen.Write("top");
  screen.SetCursor(24, 70);
  LineEditor editor(session);

  // The eleventh character fills (24, 80): rows 1-24 scroll up one.
  TypeText(editor, "abcdefghijklmno");
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "top");
  EXPECT_EQ(screen.RowText(23).substr(69), "abcdefghijk");
  EXPECT_EQ(screen.RowText(24).substr(0, 5), "lmno ");
  // The start row has to follow the scroll, or later redrawing would land one row below the text.
  // Eleven characters went up to row 23 and the last four are on row 24, so the cursor is at
  // column 5.
  EXPECT_EQ(editor.start_row(), 23);
  EXPECT_EQ(editor.start_column(), 70);
  EXPECT_EQ(editor.cursor_row(), 24);
  EXPECT_EQ(editor.cursor_column(), 5);
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 5);
  EXPECT_FALSE(screen.row25_touched());

  // The editor's cells moved with the scroll: Esc blanks them and returns to
  // the start on row 23.
  editor.HandleKey(Ch(27));
  EXPECT_EQ(screen.RowText(23).substr(69), std::string(11, ' '));
  EXPECT_EQ(screen.RowText(24).substr(0, 4), "    ");
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_column(), 70);
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "top");
}

// What matters is where the text ends, not where the cursor is. Nine characters stop at column 79
// without scrolling; the inserted "0" pushes the "9" into column 80 and the rows move up, although
// the cursor is only at index 1, column 72.
TEST_F(LineEditorTest, InsertThatPushesTextIntoRow24EndScrolls) {
  Screen& screen = session.screen;
  screen.SetCursor(24, 71);
  LineEditor editor(session);
  TypeText(editor, "123456789");  // fills (24, 71) to (24, 79)
  EXPECT_EQ(editor.start_row(), 24);
  for (int i = 0; i < 9; ++i) editor.HandleKey(Ch(29));
  editor.HandleKey(Ch(18));
  editor.HandleKey(Ch('0'));
  EXPECT_EQ(editor.text(), "0123456789");
  EXPECT_EQ(editor.start_row(), 23);
  EXPECT_EQ(screen.RowText(23).substr(70), "0123456789");
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_column(), 72);
}

// The cursor is on the "2" when Ctrl-C arrives, yet the message goes to the next row and the typed
// text stays whole. The exception leaves HandleKey with the cursor already hidden.
TEST_F(LineEditorTest, CtrlCWritesBreakOnTheNextRowAndThrows) {
  LineEditor editor(session);
  TypeText(editor, "12");
  editor.HandleKey(Ch(29));
  EXPECT_THROW(editor.HandleKey(Ch(3)), BreakRequested);
  EXPECT_EQ(session.screen.RowText(kRow + 1).substr(0, 7), "*Break*");
  EXPECT_EQ(Cells(3), "12.");
  EXPECT_FALSE(session.screen.cursor_visible);
}

// A platform that notes the hardware cursor each time the screen is shown.
class CursorWatch : public ScriptedPlatform {
 public:
  struct Seen {
    bool visible, block;
    int row, column;
    // The defaulted comparison is what lets the recorded and expected vectors be compared
    // directly.
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  // The base class runs first so that the scripted platform still does its own part, and then the
  // cursor state is noted.
  void Present(const Screen& screen) override {
    ScriptedPlatform::Present(screen);
    seen.push_back(
        {screen.cursor_visible, screen.cursor_block, screen.cursor_row(), screen.cursor_column()});
  }
  std::vector<Seen> seen;
};

// Five keys give five records, each showing the cursor as it was while that key was awaited.
// Character 18 turns it into a block for the third and fourth, and the Left key ends insert mode
// before the fifth. Enter adds no record; it leaves the cursor hidden and no longer a block.
TEST(EditLineTest, CursorShowsOnlyWhileWaitingAndAsABlockInInsertMode) {
  CursorWatch platform;
  platform.Type("a").Press(Ch(18)).Type("b").Press(Ch(29)).Enter();
  Session session(platform);
  session.screen.SetCursor(5, 10);
  EXPECT_EQ(EditLine(session, true), "ab");
  const std::vector<CursorWatch::Seen> expected = {{true, false, 5, 10},
                                                   {true, false, 5, 11},
                                                   {true, true, 5, 11},
                                                   {true, true, 5, 12},
                                                   {true, false, 5, 11}};
  EXPECT_EQ(platform.seen, expected);
  EXPECT_FALSE(session.screen.cursor_visible);
  EXPECT_FALSE(session.screen.cursor_block);
}

TEST(EditLineTest, EnterReturnsTheWholeTextAndPlacesTheCursor) {
  struct EnterCase {
    int start_row, start_column;
    bool stay_on_line;
    int row, column;  // cursor after Enter
  };
  const EnterCase cases[] = {
      {5, 10, true, 5, 15},
      {5, 10, false, 6, 1},
      {5, 76, true, 6, 1},     // the answer ends exactly at column 80
      {24, 10, false, 24, 1},  // the line end from row 24 scrolls
  };
  for (const EnterCase& enter : cases) {
    SCOPED_TRACE(::testing::PrintToString(enter.start_column) +
                 (enter.stay_on_line ? " stay" : " next"));
    ScriptedPlatform platform;
    // The two Left keys leave the cursor at index 3, in front of "de", and insert mode is on.
    // Enter must still return all five characters, count its position from the end of the text, so
    // 10 + 5 = 15, and turn insert mode off.
    platform.Type("abcde").Press(Ch(29)).Press(Ch(29)).Press(Ch(18)).Enter();
    Session session(platform);
    session.screen.SetCursor(enter.start_row, enter.start_column);
    EXPECT_EQ(EditLine(session, enter.stay_on_line), "abcde");
    EXPECT_FALSE(session.state.insert_mode);
    EXPECT_EQ(session.screen.cursor_row(), enter.row);
    EXPECT_EQ(session.screen.cursor_column(), enter.column);
  }
}

// The 200 characters cover rows 3 and 4 and half of row 5. Esc goes back to the start on row 3, so
// Enter lands on row 4 and not below the old text.
TEST(EditLineTest, EscThenEnterGivesTheEmptyText) {
  ScriptedPlatform platform;
  platform.Type(std::string(200, '9')).Esc().Enter();
  Session session(platform);
  session.screen.SetCursor(3, 1);
  EXPECT_EQ(EditLine(session, false), "");
  EXPECT_EQ(session.screen.RowText(3), std::string(80, ' '));
  EXPECT_EQ(session.screen.cursor_row(), 4);
  EXPECT_EQ(session.screen.cursor_column(), 1);
}

}  // namespace
}  // namespace debtrix
