// The function bar on row 23: MAIN, PRINT, INFO, EXIT, and page printing.
// Deciding (BarKeyStep, a pure function of a key) is kept apart from drawing
// (SelectBarItem) and from what the pages do with the choice (RunBar).
#pragma once

#include "ui/platform.h"
#include "ui/session.h"

namespace debtrix {

// The items in slot order; slot k starts at column 4 + 11 k.
enum class BarItem { Main, Print, Info, Exit };

// What one key does while the item in `slot` (0 MAIN to 3 EXIT) is lit:
//   Right -> Move to the next slot (EXIT wraps to MAIN)
//   Left  -> Move to the previous slot (MAIN wraps to EXIT)
//   Enter (also code 0 with scan 13) -> Choose the lit item
//   Up    -> Leave: MAIN is chosen and the lit item goes back to rest
//   any other key -> Stay
enum class BarAction { Stay, Move, Choose, Leave };
struct BarStep {
  BarAction action = BarAction::Stay;
  int slot = 0;  // the slot lit after the key
  friend bool operator==(const BarStep&, const BarStep&) = default;
};
BarStep BarKeyStep(int slot, Key key);

// Draws the four items at rest (and restores the message row).
void BarItems(Session& session);
// The horizontal selector over the items, starting on MAIN; BarItems must
// have run just before.
BarItem SelectBarItem(Session& session);

// What a page does after its bar; INFO never comes back.
enum class BarChoice { Main, Print, Exit };
// The page INFO shows, drawn over the work area.
using InfoPage = void (*)(Session&);
// BarItems and the selector, again after each INFO (which shows info_page).
BarChoice RunBar(Session& session, InfoPage info_page);

// Sends the characters of all 25 rows to the printer; a print that fails
// raises the printer's error (24, 25 or 27).
void PrintScreen(Session& session);

}  // namespace debtrix
