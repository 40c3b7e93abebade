// The function bar on row 23: MAIN, PRINT, INFO, EXIT, and page printing.
#pragma once

#include "ui/session.h"

namespace debtrix {

enum BarChoice : int { kBarMain = 1, kBarPrint = 2, kBarInfo = 3, kBarExit = 4 };

// Draws the four items at rest (and restores the message row).
void BarItems(Session& session);
// The horizontal selector over the items; BarItems must have run just before.
// Returns 1 MAIN, 2 PRINT, 3 INFO or 4 EXIT.
int FunctionBar(Session& session);
// Sends the characters of all 25 rows to the printer; a print that fails
// raises the printer's error (24, 25 or 27).
void PrintScreen(Session& session);

}  // namespace debtrix
