// How a PC screen attribute looks on a terminal: the PC's 16 colours on the
// terminal's ANSI colours, bright foregrounds as bright colours where there
// are 16 of them and as bold where there are 8, blink as blink.
#pragma once

#include <cstdint>

namespace debtrix {

// PC colour numbers count blue, green, red from the low bit; ANSI counts
// red, green, blue: PC 1 blue is ANSI 4, PC 4 red is ANSI 1, PC 6 brown is
// ANSI 3, and the bright half (8-15) keeps its offset of 8.
constexpr int AnsiColour(int pc_colour) {
  return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2) | (pc_colour & 8);
}

struct CellStyle {
  int foreground = 7;  // ANSI colour number
  int background = 0;  // ANSI colour number, 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // a terminal without colours: light backgrounds
  // A terminal without colours cannot draw a foreground in its background's
  // colour, so such a cell is shown blank (the selector's hidden entry).
  bool hidden = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The style of an attribute on a terminal with `colours` colours (0 for a
// terminal without colour).
CellStyle StyleOf(uint8_t attribute, int colours);

// The colour value of an ANSI colour on a direct-colour terminal: 0-7 stay
// palette colours there, larger values are 0xRRGGBB, so the bright half is
// given as the PC's own bright colours.
int DirectColour(int ansi_colour);

}  // namespace debtrix
