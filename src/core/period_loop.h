// The period loop that the last payment and the remaining balance share: the
// loan run period by period, each period's interest rounded to the cent.
//
//   WholePeriodCount(360.9)        -> 360
//   WholePeriodCount(0.5)          -> 0 (no period runs)
//   WholePeriodCount(2^24)         -> raises OverflowError
//   PeriodInterest(.1, 100000, 12) -> 833.33
#pragma once

#include <cstdint>

#include "numfmt/number_type.h"

namespace debtrix {

// Counts from 2^24 on can no longer be stepped one by one in a Real (1 + 2^24
// rounds back to 2^24), so every loop over periods or payments stops short of
// it; the 56-bit form keeps the same limit, and so the same errors.
inline constexpr int64_t kPeriodCountLimit = int64_t{1} << 24;
inline constexpr int64_t kMaxPeriodCount = kPeriodCountLimit - 1;

// The number of periods a loop "for period = 1, 2, ... while period <= count"
// runs: the whole part of the count, 0 below 1. A count of 2^24 or more
// raises OverflowError.
template <NumberType Num>
int64_t WholePeriodCount(Num count);

// One period's interest in whole cents, halves up (so -1234.5 cents is
// -12.34): floor(rate x balance x 100 / payments a year + 0.5) / 100, with
// `rate` the annual rate as a fraction.
template <NumberType Num>
Num PeriodInterest(Num rate, Num balance, Num payments_a_year);

// Runs `periods` periods from `balance`: each takes the period's interest
// and pays off payment - interest. Returns the balance left.
template <NumberType Num>
Num RunLoanPeriods(Num balance, Num rate, Num payment, Num payments_a_year, int64_t periods);

}  // namespace debtrix
