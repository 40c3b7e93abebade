/*
 * Checks how PC text colours are turned into what a terminal can show, by comparing tables of
 * expected values with the results. A PC colour number is first renumbered for ANSI, and styles
 * and direct colours are then expressed in that numbering. The expectations do not stop a test at
 * the first mismatch, so one run reports each wrong entry by its number or name.
 */
#include "ui/terminal_style.h"

#include <gtest/gtest.h>

#include "ui/screen.h"

namespace debtrix {
namespace {

TEST(TerminalStyle, PcColoursOnAnsiColours) {
  // PC: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 light grey.
  // ANSI: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The renumbering swaps bit 0 with bit 2 and keeps the others: PC 6 (110) becomes 3 (011), and
  // PC 9 (1001) becomes 12 (1100).
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalStyle, AttributesOnSixteenEightAndNoColours) {
  struct Case {
    const char* name;
    uint8_t attribute;
    int colours;
    CellStyle style;
  };
  // Styles are filled by position: foreground, background, bold, blink, reverse, hidden. With 8
  // colours a bright foreground drops by 8 and turns bold, so PC 9 goes to ANSI 12, then 4 with
  // bold. With 0 colours the pair stays 7 on 0, and only the flags tell entries apart. In 0x78 the
  // high digit is the background, 7.
  const Case cases[] = {
      {"grey on black", MakeAttribute(7, 0), 256, {7, 0, false, false, false, false}},
      {"black on grey", MakeAttribute(0, 7), 16, {0, 7, false, false, false, false}},
      {"band dark grey on grey", 0x78, 16, {8, 7, false, false, false, false}},
      {"white on black, 16 colours", MakeAttribute(15, 0), 16, {15, 0, false, false, false, false}},
      {"blue on black", MakeAttribute(1, 0), 8, {4, 0, false, false, false, false}},
      {"light blue slot, 8 colours", MakeAttribute(9, 0), 8, {4, 0, true, false, false, false}},
      {"dark grey band, 8 colours", 0x78, 8, {0, 7, true, false, false, false}},
      {"red on brown", MakeAttribute(4, 6), 8, {1, 3, false, false, false, false}},
      {"blinking light green", MakeAttribute(26, 0), 256, {10, 0, false, true, false, false}},
      {"blinking light green, 8 colours",
       MakeAttribute(26, 0),
       8,
       {2, 0, true, true, false, false}},
      // The colours hide a black on black entry themselves.
      {"black on black, 8 colours", MakeAttribute(0, 0), 8, {0, 0, false, false, false, false}},
      {"no colour: grey background reversed",
       MakeAttribute(0, 7),
       0,
       {7, 0, false, false, true, false}},
      {"no colour: white is bold", MakeAttribute(15, 0), 0, {7, 0, true, false, false, false}},
      {"no colour: black on black is hidden",
       MakeAttribute(0, 0),
       0,
       {7, 0, false, false, false, true}},
      {"no colour: grey on grey is hidden",
       MakeAttribute(7, 7),
       0,
       {7, 0, false, false, true, true}},
      {"no colour: dark grey on black shows",
       MakeAttribute(8, 0),
       0,
       {7, 0, true, false, false, false}},
  };
  for (const Case& c : cases) {
    const CellStyle s = StyleOf(c.attribute, c.colours);
    EXPECT_EQ(s.foreground, c.style.foreground) << c.name;
    EXPECT_EQ(s.background, c.style.background) << c.name;
    EXPECT_EQ(s.bold, c.style.bold) << c.name;
    EXPECT_EQ(s.blink, c.style.blink) << c.name;
    EXPECT_EQ(s.reverse, c.style.reverse) << c.name;
    EXPECT_EQ(s.hidden, c.style.hidden) << c.name;
  }
}

TEST(TerminalStyle, DirectColourKeepsThePaletteAndGivesBrightAsRgb) {
  // There 8-15 would be read as 0x000008-0x00000F, all but black.
  const int expected[16] = {0,        1,        2,        3,        4,        5,
                            6,        7,        0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                            0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
  for (int ansi = 0; ansi < 16; ++ansi)
    EXPECT_EQ(DirectColour(ansi), expected[ansi]) << "ANSI colour " << ansi;
  // PC 15 white and PC 9 light blue through the ANSI numbering.
  EXPECT_EQ(DirectColour(AnsiColour(15)), 0xFFFFFF);
  // Without the renumbering, 9 would give 0xFF5555, light red.
  EXPECT_EQ(DirectColour(AnsiColour(9)), 0x5555FF);
}

}  // namespace
}  // namespace debtrix
