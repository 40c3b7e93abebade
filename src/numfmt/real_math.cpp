// Power, logarithm, exponential and whole-number rounding on Real.
//
// The logarithm and the exponential are formed in double and rounded to Real
// once, which keeps them within the last bit of Real.
#include "numfmt/real_math.h"

#include <cmath>
#include <cstdint>

namespace debtrix {

namespace {

constexpr double kLargeExponent = 65536.0;
constexpr double kOddnessLimit = 0x1p24;  // from here on a Real's parity is unknowable
constexpr double kExpOverflows = 89.0;    // e^89 is beyond 2^127
constexpr double kExpUnderflows = -90.0;  // e^-90 is below 2^-128

Real Abs(Real x) {
  return x.IsNegative() ? -x : x;
}

// x^n by repeated squaring from the lowest bit of n, every product a Real.
Real WholePower(Real x, uint32_t n) {
  Real result(1);
  Real square = x;
  while (n != 0) {
    if ((n & 1) != 0) result = result * square;
    n >>= 1;
    if (n != 0) square = square * square;
  }
  return result;
}

}  // namespace

Real Ln(Real x) {
  if (x.IsZero() || x.IsNegative()) Raise(ErrorNumber::IllegalFunctionCallError);
  if (x == Real(1)) return Real();
  return Real::FromDouble(std::log(x.ToDouble()));
}

Real Exp(Real x) {
  const double d = x.ToDouble();
  if (d > kExpOverflows) Raise(ErrorNumber::OverflowError);
  if (d < kExpUnderflows) return Real();
  return Real::FromDouble(std::exp(d));  // FromDouble raises for e^88.03 .. e^89
}

Real Power(Real x, Real y) {
  if (y.IsZero()) return Real(1);
  if (x.IsZero()) {
    if (y.IsNegative()) Raise(ErrorNumber::DivisionByZeroError);
    return Real();
  }
  const double y_magnitude = std::fabs(y.ToDouble());
  if (y_magnitude < kLargeExponent) {
    const Real whole_part = Truncate(y);
    const Real fraction = y - whole_part;  // exact, with the sign of y
    const Real whole_power = WholePower(x, static_cast<uint32_t>(y_magnitude));
    const Real fraction_power = fraction.IsZero() ? Real(1) : Exp(fraction * Ln(x));
    return y.IsNegative() ? fraction_power / whole_power : whole_power * fraction_power;
  }
  bool odd = false;
  if (x.IsNegative()) {
    if (y_magnitude >= kOddnessLimit || !(Floor(y) == y)) {
      Raise(ErrorNumber::IllegalFunctionCallError);
    }
    odd = (static_cast<int64_t>(y_magnitude) & 1) != 0;
  }
  const Real magnitude = Exp(y * Ln(Abs(x)));
  return odd ? -magnitude : magnitude;
}

Real Truncate(Real x) {
  const double d = x.ToDouble();
  if (d > -0x1p31 && d < 0x1p31) return Real(static_cast<int>(d));
  return x;  // every Real of this size is whole
}

Whole RoundToWhole(Real x) {
  const double rounded = std::round(x.ToDouble());  // halves away from zero
  if (rounded < -32768.0 || rounded > 32767.0) Raise(ErrorNumber::OverflowError);
  return static_cast<Whole>(rounded);
}

}  // namespace debtrix
