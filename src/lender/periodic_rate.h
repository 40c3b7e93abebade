// The rate of one payment period as an exact fraction, and a balance's
// interest for one period rounded to the cent, halves up.
//
//   MakePeriodicRate({65, 1}, 12)  -> 13/2400 (6.5 % / (100 x 12))
//   MakePeriodicRate({0, 0}, 12)   -> 0/1 (a 0 % loan is an ordinary loan)
//   PeriodInterest(41062875, 8 % a year, 12 a year) -> 273753
//     (410,628.75 x 8 / 1200 = 2,737.525, a tie, which goes up to 2,737.53)
#pragma once

#include <cstdint>

#include "lender/decimal_text.h"
#include "lender/outcome.h"

namespace debtrix {

// num / den in lowest terms. whole and fraction are the same rate in 64.64
// fixed point, rounded down (whole + fraction / 2^64 <= num / den), used
// only to guess an interest that 128-bit integer arithmetic then checks.
struct PeriodicRate {
  int64_t num = 0;
  int64_t den = 1;
  int64_t whole = 0;
  uint64_t fraction = 0;
};

// rate / (100 x per_year) for a rate in percent; OutOfRange when the
// fraction's terms do not fit 62 bits, or a period's rate exceeds 100 (10,000 %).
Outcome<PeriodicRate> MakePeriodicRate(Decimal rate_percent, int64_t per_year);
// The same into `rate` (a tape makes one for each record: the rate is
// written where it is kept, not built aside and copied there).
LenderError MakePeriodicRate(Decimal rate_percent, int64_t per_year, PeriodicRate& rate);

// num / den reduced to lowest terms, with the same limits (num >= 0, den > 0).
Outcome<PeriodicRate> MakePeriodicRate(unsigned __int128 num, unsigned __int128 den);

// The largest fraction (of 2^64) of a fixed-point guess at x + 1/2 that
// settles its whole cent: the guess is low by less than kMaxCents / 2^64,
// which is below 2^50 / 2^64.
inline constexpr uint64_t kNearNextCent = ~uint64_t{0} - (uint64_t{1} << 50);

// floor(x + 1/2) for x = balance x rate, exact for every balance up to
// kMaxCents: a fixed-point guess, never high and low by less than 1/2^14
// (balance / 2^64), settles it unless its fraction lies above kNearNextCent
// (about one row in 16,000); then 128-bit products decide, with no division.
inline Cents PeriodInterest(Cents balance, const PeriodicRate& rate) {
  if (rate.num == 0) return 0;
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(static_cast<uint64_t>(balance)) * rate.fraction +
      (static_cast<uint64_t>(1) << 63);
  Cents cents = balance * rate.whole + static_cast<Cents>(scaled >> 64);
  if (static_cast<uint64_t>(scaled) <= kNearNextCent) [[likely]] {
    return cents;
  }
  // x + 1/2 = (2 x balance x num + den) / (2 x den)
  const __int128 twice = 2 * static_cast<__int128>(balance) * rate.num + rate.den;
  const __int128 step = 2 * static_cast<__int128>(rate.den);
  __int128 low = cents * step;
  while (low > twice) {
    --cents;
    low -= step;
  }
  while (low + step <= twice) {
    ++cents;
    low += step;
  }
  return cents;
}

}  // namespace debtrix
