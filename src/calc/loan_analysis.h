// Main-menu option 1, loan analysis with one missing factor.
#pragma once

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Asks the questions, computes, shows the result page and its ending;
// returns where the program goes next.
Route LoanAnalysisPage(Session& session);

}  // namespace debtrix
