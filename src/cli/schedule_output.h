// The amortization schedule on the command line. As text it is the printed
// report byte for byte: an empty line, the heading, one line a payment and
// the closing line, each ended by CR LF. As CSV one record a payment
// (pmt, interest, principal, balance); as JSON the summary figures and an
// array of the payments.
#pragma once

#include "cli/calculation.h"
#include "cli/output.h"
#include "cli/output_format.h"

namespace debtrix {

// Computes the mortgage and its schedule into `out`, spilling as it goes.
// Raises the calculation's errors; throws UsageError for a refused answer.
// False (errno set) when holding the output failed.
bool WriteSchedule(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                   OutputFormat format, HeldOutput& out);

}  // namespace debtrix
