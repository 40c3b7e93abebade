// The schedule's --start: the due date of payment 1, and the dates after it
// for the loan's payments a year.
//
//   ReadStartDates("2024-01-31", 12).Of(2) -> 2024-02-29
//   ReadStartDates("2024-02-30", 12)       -> UsageError (not a real date)
//   ReadStartDates("2024-01-31", 5)        -> UsageError (no due dates 5 a year)
#pragma once

#include <cstdint>
#include <string_view>

#include "lender/due_dates.h"

namespace debtrix {

DueDates ReadStartDates(std::string_view text, int64_t per_year);

}  // namespace debtrix
