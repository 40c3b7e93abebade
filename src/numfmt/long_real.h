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
  // A packed value's exponent bounds: the magnitudes 2^-128 .. (1 - 2^-56) x 2^127.
  static constexpr int kMinExponent = -128 - (kSignificandBits - 1);
  static constexpr int kMaxExponent = 127 - kSignificandBits;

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
  // Rounded to 56 bits; inline for the whole numbers within them, which are
  // exact.
  static LongReal FromUint64(uint64_t n) {
    if (n >= uint64_t{1} << kSignificandBits) return FromParts(false, n, 0);
    return ExactWhole(false, n);
  }
  static LongReal FromInt(int64_t n) {
    const bool negative = n < 0;
    const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(n) : n;
    if (magnitude >= uint64_t{1} << kSignificandBits) return FromParts(negative, magnitude, 0);
    return ExactWhole(negative, magnitude);
  }
  // (-1)^negative x mantissa x 2^exponent, rounded once to 56 bits; `sticky`
  // says that nonzero bits lie below the mantissa's last bit (they count in
  // the rounding, so give at least 57 mantissa bits when it is set). Raises
  // OverflowError beyond the range; underflow gives 0.
  //   FromParts(false, 2^57 + 2, 0)        -> 2^57 (tie, to even)
  //   FromParts(false, 2^57 + 2, 0, true)  -> 2^57 + 4 (just above the tie)
  static LongReal FromParts(bool negative, unsigned __int128 mantissa, int exponent,
                            bool sticky = false);
  // A significand already rounded to 56 bits, between 2^55 and 2^56 (the top
  // one a carry from rounding up): only packed and range-checked, as
  // FromParts would, without its general shift.
  //   FromRounded(false, 2^56, -56)  -> 1
  static LongReal FromRounded(bool negative, uint64_t significand, int exponent) {
    const int carry = static_cast<int>(significand >> kSignificandBits);
    return Pack(negative, significand >> carry, exponent + carry);
  }
  // `kept` rounded to nearest, ties to even, by the bits dropped below it,
  // given at the top of a 64-bit word (any lower nonzero bit or'ed into its
  // lowest): up exactly when dropped + 2^63 - 1 + (kept & 1) carries.
  //   RoundUpOnLow(6, 2^63) -> 6     RoundUpOnLow(7, 2^63) -> 8
  //   RoundUpOnLow(6, 2^63 + 1) -> 7
  static uint64_t RoundUpOnLow(uint64_t kept, uint64_t dropped) {
    uint64_t ignored;
    return kept + static_cast<uint64_t>(__builtin_add_overflow(
                      dropped, ((uint64_t{1} << 63) - 1) + (kept & 1), &ignored));
  }
  // The product of two significands (2^55 .. 2^56 - 1 each) rounded to 56
  // bits, and the power of two it stands at beside the exponents' sum.
  // Inline, for the product and the whole powers: the exact product always
  // has 111 or 112 bits; taken 8 bits up, and one more for the narrower, its
  // top 56 bits are the high word and the bits dropped the low one, so the
  // rounding needs no general shift (the same result as FromParts).
  struct RoundedProduct {
    uint64_t significand;
    int scale;
  };
  static RoundedProduct MultiplySignificands(uint64_t a, uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a << 8) * b;
    const uint64_t high = static_cast<uint64_t>(product >> 64);
    const uint64_t low = static_cast<uint64_t>(product);
    const int narrow = static_cast<int>((high >> 55) ^ 1);  // 1 for a 111-bit product
    const uint64_t kept = RoundUpOnLow(
        (high << narrow) | ((low >> 63) & static_cast<uint64_t>(narrow)), low << narrow);
    const int carry = static_cast<int>(kept >> kSignificandBits);
    return {kept >> carry, kSignificandBits - narrow + carry};
  }
  // Exact value as a double when it fits in 53 bits; otherwise rounded. For tests.
  double ToDouble() const noexcept;

  // The value is (-1)^negative() x significand() x 2^exponent(), with the
  // significand 0 (for zero) or between 2^55 and 2^56 - 1.
  constexpr bool negative() const noexcept { return negative_; }
  constexpr uint64_t significand() const noexcept { return significand_; }
  constexpr int exponent() const noexcept { return exponent_; }
  constexpr bool IsZero() const noexcept { return significand_ == 0; }

  // By value: 16 bytes each, handed over in registers. A figure just made
  // and passed by reference is stored and at once loaded again in parts,
  // which costs more than the sum itself.
  friend LongReal operator+(LongReal a, LongReal b);
  friend LongReal operator-(LongReal a, LongReal b);
  friend LongReal operator*(const LongReal& a, const LongReal& b) {
    if (a.IsZero() || b.IsZero()) return LongReal();
    const RoundedProduct p = MultiplySignificands(a.significand_, b.significand_);
    return Pack(a.negative_ != b.negative_, p.significand, a.exponent_ + b.exponent_ + p.scale);
  }
  // A zero divisor raises DivisionByZeroError. Inline as the product is: the
  // ratio of the significands lies between 1/2 and 2; scaled by 2^64 when
  // below 1 and by 2^63 otherwise, its whole part has exactly 64 bits, 8
  // below the 56 kept to round with, and the remainder is the sticky bit.
  // There is no carry to 2^56: a ratio of two 56-bit significands is never
  // within half a unit of a power of two without being one.
  friend LongReal operator/(const LongReal& a, const LongReal& b) {
    if (b.IsZero()) RaiseDivisionByZero();
    if (a.IsZero()) return LongReal();
    const uint64_t x = a.significand_;
    const uint64_t y = b.significand_;
    const int at_least_one = x >= y ? 1 : 0;
    uint64_t remainder;
    const uint64_t quotient = DivideWide(
        x >> at_least_one, (x & static_cast<uint64_t>(at_least_one)) << 63, y, remainder);
    constexpr int kDropped = 64 - kSignificandBits;
    const uint64_t kept = RoundUpOnLow(
        quotient >> kDropped, quotient << (64 - kDropped) | static_cast<uint64_t>(remainder != 0));
    return Pack(a.negative_ != b.negative_, kept,
                a.exponent_ - b.exponent_ - (64 - at_least_one) + kDropped);
  }
  friend LongReal operator-(const LongReal& a) noexcept;

  friend bool operator==(const LongReal& a, const LongReal& b) noexcept;
  friend bool operator<(const LongReal& a, const LongReal& b) noexcept;
  friend bool operator>(const LongReal& a, const LongReal& b) noexcept { return b < a; }
  friend bool operator<=(const LongReal& a, const LongReal& b) noexcept { return !(b < a); }
  friend bool operator>=(const LongReal& a, const LongReal& b) noexcept { return !(a < b); }

 private:
  // A rounded significand (2^55 .. 2^56 - 1) and its exponent, range-checked.
  static LongReal Pack(bool negative, uint64_t significand, int exponent) {
    if (exponent > kMaxExponent) RaiseOverflow();
    if (exponent < kMinExponent) return LongReal();
    LongReal x;
    x.negative_ = negative;
    x.significand_ = significand;
    x.exponent_ = exponent;
    return x;
  }
  [[noreturn]] static void RaiseOverflow();
  [[noreturn]] static void RaiseDivisionByZero();
  // high:low / divisor for a quotient below 2^64 (high < divisor), with the
  // remainder: one machine division where there is one, not a 128-bit routine.
  static uint64_t DivideWide(uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
#if defined(__x86_64__)
    uint64_t quotient;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
    return quotient;
#else
    const unsigned __int128 dividend = (static_cast<unsigned __int128>(high) << 64) | low;
    remainder = static_cast<uint64_t>(dividend % divisor);
    return static_cast<uint64_t>(dividend / divisor);
#endif
  }
  // A whole number below 2^56, exactly.
  static LongReal ExactWhole(bool negative, uint64_t magnitude) {
    if (magnitude == 0) return LongReal();
    const int shift = kSignificandBits - std::bit_width(magnitude);
    LongReal x;
    x.negative_ = negative;
    x.significand_ = magnitude << shift;
    x.exponent_ = -shift;
    return x;
  }

  // In this order a LongReal takes 16 bytes, and comes back from a function
  // in two registers rather than through memory.
  uint64_t significand_ = 0;
  int exponent_ = 0;
  bool negative_ = false;
};
static_assert(sizeof(LongReal) == 16);

// Rounds to the nearest Real, ties to the even significand; raises
// OverflowError beyond the largest Real, gives 0 below the smallest.
Real Narrow(const LongReal& x);

}  // namespace debtrix
