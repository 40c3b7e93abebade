#include "info/documentation_page.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::ScriptedPlatform;

struct PageText {
  int row;
  int column;
  uint8_t attribute;
  std::string text;
};

const std::string kRule(72, '-');

const PageText kTexts[] = {
    {5, 6, 0x0f, "Debtrix-"},
    {5, 15, 0x70, "DOCUMENTATION"},
    {6, 5, 0x07, kRule},
    {7, 6, 0x07, "The 'Debtrix' program is a series of very useful debt-financing"},
    {8, 6, 0x07, "calculations with a wide range of business and personal applications."},
    {9, 5, 0x07, kRule},
    {10, 6, 0x70, " USE OF:"},
    {10, 14, 0x07, "The 'Debtrix' program is almost fully self explanatory and"},
    {11, 8, 0x07, "you should have no problem in using the program."},
    {12, 8, 0x07, "You may enter financial data"},
    {13, 8, 0x07, "three ways:"},
    {14, 21, 0x0f, "1. 2000"},
    {15, 21, 0x0f, "2. 2,000"},
    {16, 21, 0x0f, "3. 2k or 2K"},
    {14, 33, 0x07, "-no commas"},
    {15, 33, 0x07, "-commas are also accepted"},
    {16, 33, 0x07, "-also traditional shorthand is accepted"},
    {18, 6, 0x70, "PLEASE NOTE:"},
    {18, 19, 0x07, "-There is no need for you to enter '$' or '%' in input."},
};

class DocumentationPageTest : public ::testing::Test {
 protected:
  DocumentationPageTest() {
    InitCanvas(session);
    // Something to cover: a result page over a question window.
    QuestionWindow(session);
    ResultWindow(session);
    session.screen.SetCursor(6, 41);
    session.screen.Write("Monthly payment: $1,234.56");
  }

  // The text, if any, that the page writes in a cell.
  const PageText* TextAt(int row, int column) const {
    for (const PageText& t : kTexts)
      if (t.row == row && column >= t.column && column < t.column + static_cast<int>(t.text.size()))
        return &t;
    return nullptr;
  }

  ScriptedPlatform platform;
  Session session{platform};
};

TEST_F(DocumentationPageTest, FillsTheWorkAreaWithTheFramedPage) {
  session.screen.SetColour(12, 3);
  DocumentationPage(session);
  const Screen& screen = session.screen;

  for (int r = 2; r <= 21; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool frame_area = r >= 4 && r <= 19 && c >= 4 && c <= 77;
      if (!frame_area) {
        ASSERT_EQ(screen.At(r, c), (Cell{176, 0x07})) << r << "," << c;
      }
    }
  }
  std::string top = "╔";
  std::string bottom = "╚";
  for (int i = 0; i < 72; ++i) {
    top += "═";
    bottom += "═";
  }
  EXPECT_EQ(CellsUtf8(screen, 4, 4, 77), top + "╗");
  EXPECT_EQ(CellsUtf8(screen, 19, 4, 77), bottom + "╝");
  for (int c = 4; c <= 77; ++c) {
    EXPECT_EQ(screen.At(4, c).attribute, 0x07) << c;
    EXPECT_EQ(screen.At(19, c).attribute, 0x07) << c;
  }
  for (int r = 5; r <= 18; ++r) {
    EXPECT_EQ(screen.At(r, 4), (Cell{186, 0x07})) << r;
    EXPECT_EQ(screen.At(r, 77), (Cell{186, 0x07})) << r;
  }

  // Every interior cell holds its text in its colour, or a blank.
  for (int r = 5; r <= 18; ++r) {
    for (int c = 5; c <= 76; ++c) {
      const PageText* text = TextAt(r, c);
      const Cell expected =
          text ? Cell{static_cast<uint8_t>(text->text[c - text->column]), text->attribute}
               : Cell{' ', 0x07};
      ASSERT_EQ(screen.At(r, c), expected) << r << "," << c;
    }
  }
  EXPECT_EQ(screen.CurrentAttribute(), 0x07);
  // The bands are not the page's business.
  EXPECT_EQ(screen.At(22, 1), (Cell{176, 0x78}));
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0x70}));
}

TEST_F(DocumentationPageTest, DrawnTwiceIsTheSamePage) {
  DocumentationPage(session);
  const Screen once = session.screen;
  DocumentationPage(session);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(session.screen.RowText(r), once.RowText(r)) << r;
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(session.screen.RowAttributes(r), once.RowAttributes(r)) << r;
}

}  // namespace
}  // namespace debtrix
