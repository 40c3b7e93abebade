// Main-menu option 2, regular loan payments.
#pragma once

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Asks the questions, computes, shows the result page and its ending;
// returns where the program goes next.
Route RegularPaymentPage(Session& session);

}  // namespace debtrix
