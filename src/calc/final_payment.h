// Main-menu option 3, the final (last) loan payment.
#pragma once

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Asks the questions, computes, shows the result page and its ending;
// returns where the program goes next.
Route FinalPaymentPage(Session& session);

}  // namespace debtrix
