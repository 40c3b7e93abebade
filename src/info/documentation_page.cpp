/*
 * Paints a fixed page from a constant table: the work area is cleared, a double window is drawn,
 * and the table's texts are then written in order, each at its own position and in its own
 * colours. Nothing is computed or remembered between calls, so changing the page means editing the
 * table.
 */
#include "info/documentation_page.h"

#include <array>
#include <string_view>

#include "ui/canvas.h"

namespace debtrix {

namespace {

struct PageText {
  // Positions are laid out by hand: " USE OF:" fills columns 6 to 13, so its sentence starts at
  // 14.
  int row;
  int column;
  int foreground;
  int background;
  std::string_view text;
};

constexpr std::string_view kRule =
    "------------------------------------------------------------------------";

// In the order they are written; row 17 stays blank.
constexpr std::array<PageText, 19> kPageTexts{{
    {5, 6, 15, 0, "Debtrix-"},
    {5, 15, 0, 7, "DOCUMENTATION"},
    {6, 5, 7, 0, kRule},
    {7, 6, 7, 0, "The 'Debtrix' program is a series of very useful debt-financing"},
    {8, 6, 7, 0, "calculations with a wide range of business and personal applications."},
    {9, 5, 7, 0, kRule},
    {10, 6, 0, 7, " USE OF:"},
    {10, 14, 7, 0, "The 'Debtrix' program is almost fully self explanatory and"},
    {11, 8, 7, 0, "you should have no problem in using the program."},
    {12, 8, 7, 0, "You may enter financial data"},
    {13, 8, 7, 0, "three ways:"},
    {14, 21, 15, 0, "1. 2000"},
    {15, 21, 15, 0, "2. 2,000"},
    {16, 21, 15, 0, "3. 2k or 2K"},
    {14, 33, 7, 0, "-no commas"},
    {15, 33, 7, 0, "-commas are also accepted"},
    {16, 33, 7, 0, "-also traditional shorthand is accepted"},
    {18, 6, 0, 7, "PLEASE NOTE:"},
    {18, 19, 7, 0, "-There is no need for you to enter '$' or '%' in input."},
}};

}  // namespace

void DocumentationPage(Session& session) {
  Screen& screen = session.screen;
  ClearWorkArea(session);
  DrawDoubleWindow(session, 5, 4, 72, 18);
  // The last entry sets 7 on 0, and that colour stays current after the page; an entry added at
  // the end must keep it.
  for (const PageText& text : kPageTexts) {
    screen.SetCursor(text.row, text.column);
    screen.SetColour(text.foreground, text.background);
    screen.WriteLine(text.text);
  }
}

}  // namespace debtrix
