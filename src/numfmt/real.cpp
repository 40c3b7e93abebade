// Real's conversion from double and the exact slow paths of its arithmetic.
//
// The slow paths form the result in double and round it to Real once more.
// Double holds 53 bits, more than twice Real's 24 plus two, so rounding first
// to double and then to Real gives the same value as rounding the exact
// result to Real directly, for + - x and /. Every intermediate (down to
// 2^-256, up to 2^255) lies well inside double's normal range.
#include "numfmt/real.h"

#include <cmath>

namespace debtrix {

namespace {

constexpr double kCommonLow = 0x1p-126;  // smallest magnitude of the common form
constexpr double kTooLarge = 0x1p127;    // first magnitude beyond the largest Real
constexpr double kRareScale = 0x1p32;
constexpr float kRareLow = 0x1p-96f;   // 2^-128 scaled
constexpr float kRareHigh = 0x1p-94f;  // 2^-126 scaled

}  // namespace

Real Real::FromDouble(double d) {
  // No infinity or NaN may ever reach a Real.
  if (!std::isfinite(d)) Raise(ErrorNumber::OverflowError);
  const double magnitude = std::fabs(d);
  if (magnitude >= kCommonLow) {
    if (magnitude >= kTooLarge) Raise(ErrorNumber::OverflowError);
    // IEEE single rounds to nearest, ties to even, exactly as a Real does here.
    const float rounded = static_cast<float>(d);
    if (std::fabs(rounded) >= static_cast<float>(kTooLarge)) Raise(ErrorNumber::OverflowError);
    return Common(rounded);
  }
  // Below 2^-126 single has lost precision, so round the value scaled by 2^32
  // (an exact scaling), where single still holds all 24 bits.
  const float scaled = static_cast<float>(d * kRareScale);
  const float scaled_magnitude = std::fabs(scaled);
  if (scaled_magnitude < kRareLow) return Real();  // underflow, and zero of either sign
  if (scaled_magnitude >= kRareHigh) return Common(std::copysign(0x1p-126f, scaled));
  Real x;
  x.value_ = scaled;
  x.rare_ = 1;
  return x;
}

Real Real::SlowAdd(Real a, Real b) {
  return FromDouble(a.ToDouble() + b.ToDouble());
}

Real Real::SlowSubtract(Real a, Real b) {
  return FromDouble(a.ToDouble() - b.ToDouble());
}

Real Real::SlowMultiply(Real a, Real b) {
  return FromDouble(a.ToDouble() * b.ToDouble());
}

Real Real::SlowDivide(Real a, Real b) {
  if (b.IsZero()) Raise(ErrorNumber::DivisionByZeroError);
  return FromDouble(a.ToDouble() / b.ToDouble());
}

}  // namespace debtrix
