// How a code page 437 character is drawn on a terminal whose locale cannot
// show its Unicode glyph (a Latin-1 or plain ASCII locale): through the
// terminal's own line-drawing set where that has a fitting character, else
// as one ASCII character. Either way the cell takes one column.
//
//   201 ╔  -> line drawing 'l' (upper left corner), else '+'
//   205 ═  -> 'q' (horizontal line), else '='
//   176 ░  -> 'a' (checker board), else ':'
//    16 ►  -> '+' (right arrow), else '>'
//   130 é  -> no line drawing, 'e'
//    65 A  -> 'A' itself
#pragma once

#include <cstdint>

namespace debtrix {

struct NarrowGlyph {
  char line_drawing = 0;  // the character in the line-drawing set, or 0
  char ascii = ' ';       // where there is none, or the terminal lacks it
  friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};

NarrowGlyph NarrowGlyphOf(uint8_t character);

}  // namespace debtrix
