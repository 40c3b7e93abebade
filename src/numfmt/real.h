// Real: the program's 24-bit binary floating-point figure.
//
// Every operation gives the exact result rounded to the nearest Real, ties to
// the even significand. Magnitudes run from 2^-128 up to (1 - 2^-24) x 2^127;
// a result below the smallest magnitude becomes 0, one above the largest
// raises OverflowError. There are no infinities, NaNs or denormals, and zero
// has no sign.
//
// Shape: IEEE single holds every value from 2^-126 up, rounding exactly as a
// Real does there, but lacks full precision in the two lowest binades and goes
// on past 2^127. So a Real is a float in the common case, plus a rare second
// form for magnitudes 2^-128 up to (not including) 2^-126, kept as the value
// times 2^32 with a tag. With both operands common, the operation runs in
// float and one predictable branch checks that the result lies safely inside
// (2^-126, 2^127); anything else takes the exact slow path in double.
//
//   Real(3) / Real(4)            -> 0.75
//   Real::FromDouble(0.1)        -> 0.100000001490116119384765625
//   Real::FromDouble(0x1p-127)   -> 2^-127 (rare form, full precision)
//   Real::FromDouble(0x1p-129)   -> 0
//   Real::FromDouble(0x1p127)    -> raises OverflowError
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

#include "errors/errors.h"

namespace debtrix {

class Real {
 public:
  constexpr Real() noexcept = default;
  // Copied member by member on purpose: a trivially copyable Real would be
  // passed as one packed 64-bit integer, and some compilers then bounce every
  // float through a general register between operations. Copied like this it
  // passes through memory when not inlined, and once inlined the float and
  // the tag each keep a register of their own.
  constexpr Real(const Real& other) noexcept : value_(other.value_), rare_(other.rare_) {}
  constexpr Real& operator=(const Real& other) noexcept {
    value_ = other.value_;
    rare_ = other.rare_;
    return *this;
  }
  // Whole numbers widen exactly (every whole number below 2^24 in magnitude);
  // larger ones round to nearest.
  constexpr Real(int whole) noexcept : value_(static_cast<float>(whole)) {}
  // No silent conversion from a binary literal: say FromDouble.
  Real(double) = delete;
  Real(float) = delete;

  // The Real nearest to d (ties to even); raises OverflowError when d rounds
  // beyond the largest magnitude, and for an infinite or NaN d.
  static Real FromDouble(double d);
  // The exact value.
  double ToDouble() const noexcept {
    return rare_ == 0 ? static_cast<double>(value_) : static_cast<double>(value_) * 0x1p-32;
  }
  bool IsZero() const noexcept { return value_ == 0.0f; }
  bool IsNegative() const noexcept { return value_ < 0.0f; }

  friend Real operator+(Real a, Real b) {
    const float r = a.value_ + b.value_;
    if (FastPathHolds(a, b, r)) [[likely]]
      return Common(r);
    return SlowAdd(a, b);
  }
  friend Real operator-(Real a, Real b) {
    const float r = a.value_ - b.value_;
    if (FastPathHolds(a, b, r)) [[likely]]
      return Common(r);
    return SlowSubtract(a, b);
  }
  friend Real operator*(Real a, Real b) {
    const float r = a.value_ * b.value_;
    if (FastPathHolds(a, b, r)) [[likely]]
      return Common(r);
    return SlowMultiply(a, b);
  }
  // The divisor is checked first: a zero divisor raises DivisionByZeroError,
  // whatever the dividend.
  friend Real operator/(Real a, Real b) {
    if (b.value_ == 0.0f) [[unlikely]]
      Raise(ErrorNumber::DivisionByZeroError);
    const float r = a.value_ / b.value_;
    if (FastPathHolds(a, b, r)) [[likely]]
      return Common(r);
    return SlowDivide(a, b);
  }
  friend Real operator-(Real a) noexcept {
    if (a.value_ != 0.0f) a.value_ = -a.value_;
    return a;
  }
  Real& operator+=(Real b) { return *this = *this + b; }
  Real& operator-=(Real b) { return *this = *this - b; }
  Real& operator*=(Real b) { return *this = *this * b; }
  Real& operator/=(Real b) { return *this = *this / b; }

  friend bool operator==(Real a, Real b) noexcept {
    return a.rare_ == b.rare_ && a.value_ == b.value_;
  }
  friend bool operator<(Real a, Real b) noexcept {
    if ((a.rare_ | b.rare_) == 0) [[likely]]
      return a.value_ < b.value_;
    return a.ToDouble() < b.ToDouble();
  }
  friend bool operator>(Real a, Real b) noexcept { return b < a; }
  friend bool operator<=(Real a, Real b) noexcept { return !(b < a); }
  friend bool operator>=(Real a, Real b) noexcept { return !(a < b); }

  // For tests and diagnostics: whether the value sits in the rare form.
  bool IsRareForm() const noexcept { return rare_ != 0; }

  // Declared in real_math.h; defined below, on the float itself, since it
  // runs in the cents rounding of every loan period.
  friend Real Floor(Real x);
  // Declared in real_math.h: the whole power runs its products in float and
  // checks once, at the end, that every one of them was a Real product.
  friend Real WholePower(Real x, uint32_t n);

 private:
  static constexpr uint32_t kSafeLow = 0x00800001u;   // just above 2^-126
  static constexpr uint32_t kSafeHigh = 0x7f000000u;  // 2^127

  static bool FastPathHolds(Real a, Real b, float r) noexcept {
    const uint32_t magnitude = std::bit_cast<uint32_t>(r) & 0x7fffffffu;
    return ((a.rare_ | b.rare_) == 0) & (magnitude - kSafeLow < kSafeHigh - kSafeLow);
  }
  static Real Common(float r) noexcept {
    Real x;
    x.value_ = r;
    return x;
  }
  static Real SlowAdd(Real a, Real b);
  static Real SlowSubtract(Real a, Real b);
  static Real SlowMultiply(Real a, Real b);
  static Real SlowDivide(Real a, Real b);

  float value_ = 0.0f;  // the value, or the value x 2^32 in the rare form
  uint32_t rare_ = 0;   // 1 in the rare form
};

static_assert(sizeof(Real) == 8);
// The fast path needs float operations rounded to float, with no excess
// precision kept between them.
static_assert(FLT_EVAL_METHOD == 0);

// The largest whole Real not above x.
inline Real Floor(Real x) {
  constexpr uint32_t kTwoTo23 = 0x4b000000u;  // from here on every Real is whole
  const uint32_t magnitude = std::bit_cast<uint32_t>(x.value_) & 0x7fffffffu;
  if ((x.rare_ == 0) & (magnitude < kTwoTo23)) [[likely]] {
    const float toward_zero = static_cast<float>(static_cast<int>(x.value_));
    return Real::Common(toward_zero > x.value_ ? toward_zero - 1.0f : toward_zero);
  }
  if (x.rare_ != 0) return x.IsNegative() ? Real(-1) : Real();
  return x;
}

}  // namespace debtrix
