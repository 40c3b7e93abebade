// Main-menu option 6, the mortgage summary, leading into the amortization schedule.
#pragma once

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Asks the questions, computes, shows the result page and its ending;
// returns where the program goes next.
Route MortgagePage(Session& session);

}  // namespace debtrix
