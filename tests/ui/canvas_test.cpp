#include "ui/canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_platform.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::ScriptedPlatform;

constexpr Cell kPattern{176, 0x07};
constexpr Cell kBlack{' ', 0x07};
constexpr Cell kFill{' ', 0x78};

class CanvasTest : public ::testing::Test {
 protected:
  Cell At(int row, int column) const { return session.screen.At(row, column); }

  // Every cell outside rows top..bottom, columns left..right is as in `before`.
  void ExpectUnchangedOutside(const Screen& before, int top, int bottom, int left, int right) {
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kColumns; ++c)
        if (r < top || r > bottom || c < left || c > right) {
          ASSERT_EQ(session.screen.At(r, c), before.At(r, c)) << "row " << r << " column " << c;
        }
  }

  // Fills the work area with a marker so that drawing over it shows.
  void FillWorkArea(uint8_t character, uint8_t attribute) {
    session.screen.SetCursor(2, 1);
    session.screen.WriteRun(character, attribute, 1600);
  }

  ScriptedPlatform platform;
  Session session{platform};
};

TEST_F(CanvasTest, InitCanvasDrawsTheFixedLayoutAndLeavesRow25) {
  for (int c = 1; c <= 80; ++c) session.screen.At(25, c) = Cell{'x', 0x4e};
  session.screen.SetColour(14, 4);
  InitCanvas(session);

  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(At(1, c), (Cell{' ', 0x70})) << "title bar column " << c;
    for (int r = 2; r <= 21; ++r) ASSERT_EQ(At(r, c), kPattern) << r << "," << c;
    EXPECT_EQ(At(22, c), (Cell{176, 0x78})) << "message row column " << c;
    EXPECT_EQ(At(24, c), (Cell{178, 0x78})) << "key-help row column " << c;
    EXPECT_EQ(At(25, c), (Cell{'x', 0x4e})) << "row 25 column " << c;
  }
  // Bar row: seven nine-cell slots of character 0 (not spaces) in 9 on 0.
  for (int c = 1; c <= 80; ++c) {
    const bool in_slot = c >= 4 && c <= 78 && (c - 4) % 11 < 9;
    EXPECT_EQ(At(23, c), in_slot ? (Cell{0, 0x09}) : (Cell{177, 0x78})) << "bar column " << c;
  }
  EXPECT_EQ(session.screen.foreground(), 9);
  EXPECT_EQ(session.screen.background(), 0);
  EXPECT_FALSE(session.screen.row25_touched());
}

TEST_F(CanvasTest, ServiceDoorReachesEachService) {
  Screen& screen = session.screen;
  screen.SetColour(7, 0);

  // Set cursor: DH, DL are row - 1 and column - 1; only the low bytes count.
  BiosServiceCall(session, {.interrupt = 16, .ah = 0x302, .dh = 0x107, .dl = 19});
  EXPECT_EQ(screen.cursor_row(), 8);
  EXPECT_EQ(screen.cursor_column(), 20);

  // Any service number but 33 and 5 is the video service.
  BiosServiceCall(session, {.interrupt = 99, .ah = 2, .dh = 2, .dl = 78});
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 79);

  // Write n times: CH and CL hold the count; the run wraps, the cursor stays.
  BiosServiceCall(session, {.interrupt = 16, .ah = 9, .al = 'A', .bl = 0x1e, .ch = 1, .cl = 4});
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 79);
  EXPECT_EQ(At(3, 78), kBlack);
  EXPECT_EQ(At(3, 79), (Cell{'A', 0x1e}));
  EXPECT_EQ(At(7, 18), (Cell{'A', 0x1e}));  // the 260th cell
  EXPECT_EQ(At(7, 19), kBlack);

  // Display string: the text up to its first "$", attributes kept.
  screen.SetCursor(3, 79);
  BiosServiceCall(session, {.interrupt = 33, .ah = 9}, "xyz$tail");
  EXPECT_EQ(At(3, 79), (Cell{'x', 0x1e}));
  EXPECT_EQ(At(3, 80), (Cell{'y', 0x1e}));
  EXPECT_EQ(At(4, 1), (Cell{'z', 0x1e}));
  EXPECT_EQ(At(4, 2), (Cell{'A', 0x1e}));
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 2);

  // Print screen: the characters of all 25 rows go to the printer.
  EXPECT_TRUE(platform.screen_prints.empty());
  BiosServiceCall(session, {.interrupt = 5});
  ASSERT_EQ(platform.screen_prints.size(), 1u);
  ASSERT_EQ(platform.screen_prints[0].size(), 25u);
  EXPECT_EQ(platform.screen_prints[0][3], screen.RowText(4));
}

TEST_F(CanvasTest, RowRestoresAndClearWorkAreaTouchOnlyTheirRows) {
  InitCanvas(session);
  FillWorkArea('#', 0x4f);
  for (int row : {1, 22, 23, 24}) {
    session.screen.SetCursor(row, 1);
    session.screen.WriteRun('#', 0x4f, 80);
  }
  const Screen before = session.screen;

  RestoreMessageRow(session);
  ExpectUnchangedOutside(before, 22, 22, 1, 80);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(At(22, c), (Cell{176, 0x78}));

  RestoreKeyHelpRow(session);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(At(24, c), (Cell{178, 0x78}));

  ClearWorkArea(session);
  for (int r = 2; r <= 21; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(At(r, c), kPattern);
  EXPECT_EQ(At(1, 1), (Cell{'#', 0x4f}));
  EXPECT_EQ(At(23, 1), (Cell{'#', 0x4f}));
  EXPECT_EQ(session.screen.cursor_row(), 2);
  EXPECT_EQ(session.screen.cursor_column(), 1);
}

TEST_F(CanvasTest, BandTextKeepsTheBandColours) {
  InitCanvas(session);
  session.screen.SetColour(7, 0);
  ShowBandText(session, 24, 10, "Use keys");
  EXPECT_EQ(CellsUtf8(session.screen, 24, 9, 18), "▓Use keys▓");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(At(24, c).attribute, 0x78) << c;

  // A "$" in the text ends it.
  ShowBandText(session, 22, 3, "a$b");
  EXPECT_EQ(CellsUtf8(session.screen, 22, 2, 5), "░a░░");
}

TEST_F(CanvasTest, MenuWindowCoversItsAreaWithFillEdgesAndShadow) {
  InitCanvas(session);
  const Screen before = session.screen;
  MenuWindow(session);
  ExpectUnchangedOutside(before, 3, 14, 2, 39);

  constexpr uint8_t kInk = 0x70;
  // Top edge with both corners; the divider on row 5 starts plain at column 3.
  EXPECT_EQ(At(3, 3), (Cell{218, kInk}));
  EXPECT_EQ(At(3, 39), (Cell{191, kInk}));
  EXPECT_EQ(At(4, 39), (Cell{179, kInk}));
  EXPECT_EQ(At(5, 3), (Cell{196, kInk}));
  EXPECT_EQ(At(5, 39), (Cell{180, kInk}));
  for (int c = 4; c <= 38; ++c) EXPECT_EQ(At(3, c), (Cell{196, kInk})) << c;
  for (int c = 3; c <= 38; ++c) EXPECT_EQ(At(5, c), (Cell{196, kInk})) << c;
  for (int r = 6; r <= 13; ++r) EXPECT_EQ(At(r, 39), (Cell{179, kInk})) << r;
  // Grey fill on the title line and under the divider; no left or bottom edge.
  for (int c = 3; c <= 38; ++c) {
    EXPECT_EQ(At(4, c), kFill) << c;
    for (int r = 6; r <= 13; ++r) ASSERT_EQ(At(r, c), kFill) << r << "," << c;
  }
  // Shadow: column 2 on rows 4-13 and row 14 on columns 2-37.
  EXPECT_EQ(At(3, 2), kPattern);
  for (int r = 4; r <= 13; ++r) EXPECT_EQ(At(r, 2), kBlack) << r;
  for (int c = 2; c <= 37; ++c) EXPECT_EQ(At(14, c), kBlack) << c;
  EXPECT_EQ(At(14, 38), kPattern);
  EXPECT_EQ(At(14, 39), kPattern);
  // Text written next goes black on light grey.
  EXPECT_EQ(session.screen.CurrentAttribute(), 0x70);
}

TEST_F(CanvasTest, QuestionWindowCoversRows6To18Columns13To69) {
  InitCanvas(session);
  const Screen before = session.screen;
  QuestionWindow(session);
  ExpectUnchangedOutside(before, 6, 18, 13, 69);
  EXPECT_EQ(At(6, 14), (Cell{218, 0x70}));
  EXPECT_EQ(At(6, 69), (Cell{191, 0x70}));
  EXPECT_EQ(At(8, 14), (Cell{196, 0x70}));
  EXPECT_EQ(At(8, 69), (Cell{180, 0x70}));
  EXPECT_EQ(At(17, 69), (Cell{179, 0x70}));
  EXPECT_EQ(At(17, 13), kBlack);
  EXPECT_EQ(At(18, 13), kBlack);
  EXPECT_EQ(At(18, 67), kBlack);
  EXPECT_EQ(At(18, 68), kPattern);
}

TEST_F(CanvasTest, ResultWindowBlanksItsInteriorOverTheQuestionWindow) {
  InitCanvas(session);
  QuestionWindow(session);
  for (int r = 9; r <= 16; ++r) {
    session.screen.SetCursor(r, 15);
    session.screen.Write("Enter the amount of the loan principal:  $2000");
  }
  const Screen before = session.screen;
  session.screen.SetColour(12, 1);
  ResultWindow(session);
  ExpectUnchangedOutside(before, 4, 13, 39, 79);

  EXPECT_EQ(At(4, 39), (Cell{201, 0x07}));
  EXPECT_EQ(At(4, 79), (Cell{187, 0x07}));
  EXPECT_EQ(At(13, 39), (Cell{200, 0x07}));
  EXPECT_EQ(At(13, 79), (Cell{188, 0x07}));
  for (int c = 40; c <= 78; ++c) {
    EXPECT_EQ(At(4, c), (Cell{205, 0x07})) << c;
    EXPECT_EQ(At(13, c), (Cell{205, 0x07})) << c;
    for (int r = 5; r <= 12; ++r) ASSERT_EQ(At(r, c), kBlack) << r << "," << c;
  }
  for (int r = 5; r <= 12; ++r) {
    EXPECT_EQ(At(r, 39), (Cell{186, 0x07})) << r;
    EXPECT_EQ(At(r, 79), (Cell{186, 0x07})) << r;
  }
  // The questions left of the result window stay readable.
  EXPECT_EQ(CellsUtf8(session.screen, 9, 15, 38), "Enter the amount of the ");
  EXPECT_EQ(CellsUtf8(session.screen, 14, 15, 60),
            "Enter the amount of the loan principal:  $2000");
  EXPECT_EQ(session.screen.CurrentAttribute(), 0x07);
}

TEST_F(CanvasTest, EraseDoubleWindowRestoresExactlyTheFrameArea) {
  InitCanvas(session);
  FillWorkArea('#', 0x4f);
  const Screen before = session.screen;
  EraseDoubleWindow(session, 18, 3, 45, 19);
  ExpectUnchangedOutside(before, 3, 20, 17, 63);
  for (int r = 3; r <= 20; ++r)
    for (int c = 17; c <= 63; ++c) ASSERT_EQ(At(r, c), kPattern) << r << "," << c;
}

TEST_F(CanvasTest, EnterBarFillsTheFirstSlotAndTheMessageRow) {
  InitCanvas(session);
  session.screen.SetCursor(22, 60);
  session.screen.Write("leftover");
  ShowEnterBar(session);

  EXPECT_EQ(CellsUtf8(session.screen, 23, 4, 12), "►ENTER   ");
  for (int c = 4; c <= 12; ++c) EXPECT_EQ(At(23, c).attribute, 0x0f) << c;
  EXPECT_EQ(At(23, 15), (Cell{0, 0x09}));

  EXPECT_EQ(CellsUtf8(session.screen, 22, 1, 52),
            "░░Please ENTER Data Requested then Press ENTER key░░");
  for (int c = 3; c <= 50; ++c) {
    const bool keyword = c >= 10 && c <= 14;
    EXPECT_EQ(At(22, c).attribute, keyword ? 0x0f : 0x07) << c;
  }
  for (int c = 51; c <= 80; ++c) EXPECT_EQ(At(22, c), (Cell{176, 0x78})) << c;
  EXPECT_EQ(session.screen.CurrentAttribute(), 0x70);
}

TEST_F(CanvasTest, NoHelperWritesRow25) {
  InitCanvas(session);
  MenuWindow(session);
  QuestionWindow(session);
  ResultWindow(session);
  DrawShadedWindow(session, 56, 12, 22, 18);
  DrawDoubleWindow(session, 18, 3, 45, 19);
  EraseDoubleWindow(session, 18, 3, 45, 19);
  ShowBandText(session, 24, 10, "help");
  ShowEnterBar(session);
  RestoreKeyHelpRow(session);
  EXPECT_FALSE(session.screen.row25_touched());
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(At(25, c), (Cell{' ', 0x07}));
}

}  // namespace
}  // namespace debtrix
