// Main-menu option 5, the loan term.
#pragma once

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Asks the questions, computes, shows the result page and its ending;
// returns where the program goes next.
Route LoanTermPage(Session& session);

}  // namespace debtrix
