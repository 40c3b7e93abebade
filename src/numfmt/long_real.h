// LongReal: the 56-bit binary floating-point figure that texts are read into.
//
// Same range as Real (2^-128 up to (1 - 2^-56) x 2^127), 56 significand bits,
// every operation exact and rounded once to nearest, ties to even, in 128-bit
// integer arithmetic. Overflow raises OverflowError; underflow gives 0.
//
//   LongReal::FromReal(r)           -> exactly r
//   LongReal(-3)                    -> exactly -3
//   Narrow(LongReal::FromUint64(16777217)) -> 16777216 (tie to even)
//   LongReal::FromParts(false, 3, -1)       -> 1.5
#pragma once

#include <bit>
#include <cstdint>

#include "numfmt/real.h"

namespace debtrix {

class LongReal {
 public:
  static constexpr int kSignificandBits = 56;

  constexpr LongReal() noexcept = default;  // 0
  // Whole numbers widen exactly (every int fits in 56 bits).
  constexpr LongReal(int whole) noexcept {
    if (whole == 0) return;
    negative_ = whole < 0;
    const uint64_t bits = static_cast<uint64_t>(static_cast<int64_t>(whole));
    const uint64_t magnitude = negative_ ? uint64_t{0} - bits : bits;
    const int shift = kSignificandBits - std::bit_width(magnitude);
    significand_ = magnitude << shift;
    exponent_ = -shift;
  }
  // No silent conversion from a binary literal.
  LongReal(double) = delete;
  LongReal(float) = delete;
  static LongReal FromReal(Real r) noexcept;
  static LongReal FromUint64(uint64_t n);  // rounded to 56 bits
  static LongReal FromInt(int64_t n);      // rounded to 56 bits
  // (-1)^negative x mantissa x 2^exponent, rounded once to 56 bits; `sticky`
  // says that nonzero bits lie below the mantissa's last bit (they count in
  // the rounding, so give at least 57 mantissa bits when it is set). Raises
  // OverflowError beyond the range; underflow gives 0.
  //   FromParts(false, 2^57 + 2, 0)        -> 2^57 (tie, to even)
  //   FromParts(false, 2^57 + 2, 0, true)  -> 2^57 + 4 (just above the tie)
  static LongReal FromParts(bool negative, unsigned __int128 mantissa, int exponent,
                            bool sticky = false);
  // Exact value as a double when it fits in 53 bits; otherwise rounded. For tests.
  double ToDouble() const noexcept;

  // The value is (-1)^negative() x significand() x 2^exponent(), with the
  // significand 0 (for zero) or between 2^55 and 2^56 - 1.
  constexpr bool negative() const noexcept { return negative_; }
  constexpr uint64_t significand() const noexcept { return significand_; }
  constexpr int exponent() const noexcept { return exponent_; }
  constexpr bool IsZero() const noexcept { return significand_ == 0; }

  friend LongReal operator+(const LongReal& a, const LongReal& b);
  friend LongReal operator-(const LongReal& a, const LongReal& b);
  friend LongReal operator*(const LongReal& a, const LongReal& b);
  // A zero divisor raises DivisionByZeroError.
  friend LongReal operator/(const LongReal& a, const LongReal& b);
  friend LongReal operator-(const LongReal& a) noexcept;

  friend bool operator==(const LongReal& a, const LongReal& b) noexcept;
  friend bool operator<(const LongReal& a, const LongReal& b) noexcept;
  friend bool operator>(const LongReal& a, const LongReal& b) noexcept { return b < a; }
  friend bool operator<=(const LongReal& a, const LongReal& b) noexcept { return !(b < a); }
  friend bool operator>=(const LongReal& a, const LongReal& b) noexcept { return !(a < b); }

 private:
  bool negative_ = false;
  uint64_t significand_ = 0;
  int exponent_ = 0;
};

// Rounds to the nearest Real, ties to the even significand; raises
// OverflowError beyond the largest Real, gives 0 below the smallest.
Real Narrow(const LongReal& x);

}  // namespace debtrix
