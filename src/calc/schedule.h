// The amortization schedule that follows the mortgage summary: whether to
// list the payments, on the monitor or also on the printer, the listing page
// by page, the last payment and the closing function bar.
#pragma once

#include "core/mortgage.h"
#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// Entered with the summary on the screen; returns where the program goes
// next. Printer faults raise DeviceTimeoutError, DeviceFaultError or
// OutOfPaperError.
Route AmortizationSchedule(Session& session, const MortgageCase& mortgage);

}  // namespace debtrix
