// Main-menu option 4, the remaining loan balance.
#pragma once

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Asks the questions, computes, shows the result page and its ending;
// returns where the program goes next.
Route RemainingBalancePage(Session& session);

}  // namespace debtrix
