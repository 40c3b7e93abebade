#include "ui/figure_output.h"

#include <gtest/gtest.h>

#include <string>

#include "numfmt/plain_figure.h"
#include "ui/screen.h"

namespace debtrix {
namespace {

// A bare figure is its plain text and one space; it moves to the next row
// only when it would not fit before column 80 and the cursor is not already
// in column 1.
TEST(WriteBareFigure, WrapsOnlyWhenTheTextAndItsSpaceDoNotFit) {
  struct Case {
    int column;
    Real figure;
    int row;      // where the text starts
    int at;       // and in which column
    int end_row;  // the cursor after it
    int end_column;
  };
  const Case cases[] = {
      {1, Real(360), 5, 1, 5, 6},
      {40, Real(-1), 5, 40, 5, 43},
      {76, Real(360), 5, 76, 6, 1},  // " 360 " ends in column 80 exactly
      {77, Real(360), 6, 1, 6, 6},   // one column short: the line ends first
      {80, Real(7), 6, 1, 6, 4},
      {67, Real(12345678), 5, 67, 6, 1},  // " 1.234568E+07 " is 14 wide
      {68, Real(12345678), 6, 1, 6, 15},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.SetCursor(5, c.column);
    WriteBareFigure(screen, c.figure);
    const std::string text = PlainFigureText(c.figure) + " ";
    EXPECT_EQ(screen.RowText(c.row).substr(static_cast<size_t>(c.at - 1), text.size()), text)
        << "from column " << c.column;
    EXPECT_EQ(screen.cursor_row(), c.end_row) << "from column " << c.column;
    EXPECT_EQ(screen.cursor_column(), c.end_column) << "from column " << c.column;
    if (c.row == 6) {
      EXPECT_EQ(screen.RowText(5), std::string(80, ' ')) << "from column " << c.column;
    }
  }
}

TEST(WriteBareFigure, WholeNumbersAndColour) {
  Screen screen;
  screen.SetColour(14, 1);
  screen.SetCursor(3, 10);
  WriteBareFigure(screen, 6);
  EXPECT_EQ(screen.RowText(3).substr(9, 4), " 6  ");
  EXPECT_EQ(screen.cursor_column(), 13);
  for (int column = 10; column <= 12; ++column)
    EXPECT_EQ(screen.At(3, column).attribute, MakeAttribute(14, 1)) << column;
  EXPECT_EQ(screen.At(3, 13).attribute, Cell{}.attribute);
}

TEST(WriteWithTemplate, WritesAtTheCursorWithoutALineEnd) {
  Screen screen;
  screen.SetColour(15, 4);
  screen.SetCursor(8, 20);
  WriteWithTemplate(screen, "$$,###,###.##", {Real(1), Real::FromDouble(333.125)});
  EXPECT_EQ(screen.RowText(8).substr(19, 26), "        $1.00      $333.13");
  EXPECT_EQ(screen.cursor_row(), 8);
  EXPECT_EQ(screen.cursor_column(), 46);
  EXPECT_EQ(screen.At(8, 20).attribute, MakeAttribute(15, 4));
  EXPECT_EQ(screen.At(8, 45).attribute, MakeAttribute(15, 4));
}

}  // namespace
}  // namespace debtrix
