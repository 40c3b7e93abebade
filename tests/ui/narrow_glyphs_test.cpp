/*
 * Checks the one-cell forms that stand in for code page 437 characters: a line-drawing letter and
 * an ASCII character. One test fixes the pairs for chosen characters, the other checks general
 * rules over all 256 codes.
 */
#include "ui/narrow_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace debtrix {
namespace {

TEST(NarrowGlyphs, TheProgramsGlyphsAsLineDrawingOrAscii) {
  struct Case {
    uint8_t character;
    const char* what;
    NarrowGlyph glyph;
  };
  // The first field is the line-drawing letter, 0 where there is none; the second is the ASCII
  // form. Double and single horizontals share the letter q and differ only in ASCII, as = and -.
  const Case cases[] = {
      {'A', "ASCII as it is", {0, 'A'}},
      {' ', "space", {0, ' '}},
      {0, "character 0 is blank", {0, ' '}},
      {201, "double upper left corner", {'l', '+'}},
      {187, "double upper right corner", {'k', '+'}},
      {200, "double lower left corner", {'m', '+'}},
      {188, "double lower right corner", {'j', '+'}},
      {205, "double horizontal", {'q', '='}},
      {186, "double vertical", {'x', '|'}},
      {196, "single horizontal", {'q', '-'}},
      {179, "single vertical", {'x', '|'}},
      {195, "tee pointing right", {'t', '+'}},
      {180, "tee pointing left", {'u', '+'}},
      {197, "cross", {'n', '+'}},
      {176, "light shade", {'a', ':'}},
      {177, "medium shade", {'a', ':'}},
      {178, "dark shade", {'h', '#'}},
      {219, "full block", {'0', '#'}},
      {16, "the bar's marker", {'+', '>'}},
      {24, "up arrow", {'-', '^'}},
      {25, "down arrow", {'.', 'v'}},
      {26, "right arrow", {'+', '>'}},
      {27, "left arrow", {',', '<'}},
      {130, "e acute", {0, 'e'}},
      {248, "degree", {'f', 'o'}},
      {241, "plus-minus", {'g', '+'}},
      {255, "no-break space", {0, ' '}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NarrowGlyphOf(c.character), c.glyph);
  }
}

// Whatever the terminal has, a character takes exactly one cell: a
// line-drawing character of the VT100 set or its usual extensions, and an
// ASCII stand-in that prints.
TEST(NarrowGlyphs, EveryCharacterHasOneCellForms) {
  const std::string line_drawing_set = "`afghijklmnopqrstuvwxyz{|}~+,-.0";
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const NarrowGlyph glyph = NarrowGlyphOf(static_cast<uint8_t>(c));
    EXPECT_GE(glyph.ascii, ' ');
    EXPECT_LE(glyph.ascii, '~');
    // 0 means no line-drawing form and is not in the set, so it must skip the search.
    if (glyph.line_drawing != 0) {
      EXPECT_NE(line_drawing_set.find(glyph.line_drawing), std::string::npos);
    }
    // Codes 179 to 218 are the box pieces: here 0 is not allowed, and the ASCII form must be one
    // of four line characters.
    if (c >= 179 && c <= 218) {
      EXPECT_NE(glyph.line_drawing, 0) << "every box piece is drawn as a line";
      EXPECT_NE(std::string("+-|=").find(glyph.ascii), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace debtrix
