#include "ui/terminal_style.h"

namespace debtrix {

CellStyle StyleOf(uint8_t attribute, int colours) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  if (colours <= 0) {
    // Without colour, light grey and brighter backgrounds show reversed.
    style.foreground = 7;
    style.background = 0;
    style.reverse = background != 0;
    style.bold = foreground >= 8;
    style.hidden = foreground == background;
    return style;
  }
  style.background = AnsiColour(background);
  if (foreground >= 8 && colours < 16) {
    style.foreground = AnsiColour(foreground & 7);
    style.bold = true;
  } else {
    style.foreground = AnsiColour(foreground);
  }
  return style;
}

int DirectColour(int ansi_colour) {
  // ANSI 8-15: dark grey, light red, green, yellow, blue, magenta, cyan, white.
  static constexpr int kBright[8] = {0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                     0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
  return ansi_colour < 8 ? ansi_colour : kBright[(ansi_colour - 8) & 7];
}

}  // namespace debtrix
