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

}  // namespace debtrix
