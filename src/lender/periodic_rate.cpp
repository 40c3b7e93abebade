#include "lender/periodic_rate.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace debtrix {

namespace {

// Binary GCD: shifts and subtractions, no division (a tape makes one rate a
// record).
uint64_t CommonDivisor(uint64_t a, uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = __builtin_ctzll(a | b);
  a >>= __builtin_ctzll(a);
  do {
    b >>= __builtin_ctzll(b);
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << shift;
}

// floor(rem x 2^64 / den) for rem < den: the quotient fits 64 bits, so one
// 128-by-64-bit division gives it where the machine has one.
uint64_t FractionOf(uint64_t rem, uint64_t den) {
#if defined(__x86_64__) && defined(__GNUC__)
  uint64_t quotient = 0, remainder = 0;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(uint64_t{0}), "d"(rem), "rm"(den));
  return quotient;
#else
  return static_cast<uint64_t>((static_cast<unsigned __int128>(rem) << 64) / den);
#endif
}

constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 62;

// The rate of n / d in lowest terms, both in 64 bits, into `rate`.
LenderError ReducedRate(uint64_t n, uint64_t d, PeriodicRate& rate) {
  if (n >= kLimit || d >= kLimit || n > 100 * static_cast<unsigned __int128>(d)) {
    return LenderError::OutOfRange;
  }
  rate.num = static_cast<int64_t>(n);
  rate.den = static_cast<int64_t>(d);
  // An ordinary rate is below 1 a period: no whole part to divide out.
  const uint64_t whole = n < d ? 0 : n / d;
  rate.whole = static_cast<int64_t>(whole);
  rate.fraction = FractionOf(n - whole * d, d);
  return LenderError::None;
}

Outcome<PeriodicRate> ReducedRate(uint64_t n, uint64_t d) {
  Outcome<PeriodicRate> rate;
  rate.error = ReducedRate(n, d, rate.value);
  return rate;
}

}  // namespace

LenderError MakePeriodicRate(Decimal rate_percent, int64_t per_year, PeriodicRate& rate) {
  if (per_year <= 0 || rate_percent.digits < 0 || rate_percent.scale < 0 ||
      rate_percent.scale > 18) {
    return LenderError::OutOfRange;
  }
  rate = PeriodicRate{};
  unsigned __int128 den = 100 * static_cast<unsigned __int128>(per_year);
  for (int k = 0; k < rate_percent.scale; ++k) den *= 10;
  if (rate_percent.digits == 0 || (den >> 64) != 0) {
    const Outcome<PeriodicRate> wide =
        MakePeriodicRate(static_cast<uint64_t>(rate_percent.digits), den);
    rate = wide.value;
    return wide.error;
  }
  // den is 100 x 10^scale x per_year: its factors are 2s, 5s and those of
  // per_year. Once the 2s and 5s the two share are taken out, what else
  // they share divides per_year's part prime to 10, a small number: no
  // general common divisor is needed (a tape makes one rate a record).
  uint64_t n = static_cast<uint64_t>(rate_percent.digits), d = static_cast<uint64_t>(den);
  const int twos = std::min(__builtin_ctzll(n), __builtin_ctzll(d));
  n >>= twos;
  d >>= twos;
  while (n % 5 == 0 && d % 5 == 0) {
    n /= 5;
    d /= 5;
  }
  uint64_t rest =
      static_cast<uint64_t>(per_year) >> __builtin_ctzll(static_cast<uint64_t>(per_year));
  while (rest % 5 == 0) rest /= 5;
  if (rest > 1) {
    const uint64_t shared = std::gcd(n % rest, rest);
    if (shared > 1) {
      n /= shared;
      d /= shared;
    }
  }
  return ReducedRate(n, d, rate);
}

Outcome<PeriodicRate> MakePeriodicRate(Decimal rate_percent, int64_t per_year) {
  Outcome<PeriodicRate> rate;
  rate.error = MakePeriodicRate(rate_percent, per_year, rate.value);
  return rate;
}

Outcome<PeriodicRate> MakePeriodicRate(unsigned __int128 num, unsigned __int128 den) {
  if (den == 0) return LenderError::OutOfRange;
  if (num == 0) return PeriodicRate{};
  if ((num >> 64) == 0 && (den >> 64) == 0) {
    // Both in 64 bits: reduced there.
    const uint64_t a = CommonDivisor(static_cast<uint64_t>(num), static_cast<uint64_t>(den));
    return ReducedRate(static_cast<uint64_t>(num) / a, static_cast<uint64_t>(den) / a);
  }
  // Euclid on 128 bits: den can exceed 64 bits before it is reduced.
  unsigned __int128 a = num, b = den;
  while (b != 0) {
    const unsigned __int128 r = a % b;
    a = b;
    b = r;
  }
  num /= a;
  den /= a;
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
