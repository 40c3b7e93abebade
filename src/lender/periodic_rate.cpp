#include "lender/periodic_rate.h"

#include <numeric>

namespace debtrix {

Outcome<PeriodicRate> MakePeriodicRate(Decimal rate_percent, int64_t per_year) {
  if (per_year <= 0 || rate_percent.digits < 0 || rate_percent.scale < 0 ||
      rate_percent.scale > 18) {
    return LenderError::OutOfRange;
  }
  unsigned __int128 den = 100 * static_cast<unsigned __int128>(per_year);
  for (int k = 0; k < rate_percent.scale; ++k) den *= 10;
  return MakePeriodicRate(static_cast<uint64_t>(rate_percent.digits), den);
}

Outcome<PeriodicRate> MakePeriodicRate(unsigned __int128 num, unsigned __int128 den) {
  if (den == 0) return LenderError::OutOfRange;
  if (num == 0) return PeriodicRate{};
  unsigned __int128 a = num, b = den;
  if ((num >> 64) == 0 && (den >> 64) == 0) {
    a = std::gcd(static_cast<uint64_t>(num), static_cast<uint64_t>(den));
  } else {
    // Euclid on 128 bits: den can exceed 64 bits before it is reduced.
    while (b != 0) {
      const unsigned __int128 r = a % b;
      a = b;
      b = r;
    }
  }
  num /= a;
  den /= a;
  constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 62;
  if (num >= kLimit || den >= kLimit || num > 100 * den) return LenderError::OutOfRange;
  PeriodicRate rate;
  rate.num = static_cast<int64_t>(num);
  rate.den = static_cast<int64_t>(den);
  rate.whole = rate.num / rate.den;
  rate.fraction =
      static_cast<uint64_t>((static_cast<unsigned __int128>(rate.num % rate.den) << 64) / rate.den);
  return rate;
}

}  // namespace debtrix
