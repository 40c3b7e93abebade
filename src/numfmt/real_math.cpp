// Power, logarithm, exponential and whole-number rounding on Real.
//
// The logarithm and the exponential are formed in double and rounded to Real
// once, which keeps them within the last bit of Real.
#include "numfmt/real_math.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace debtrix {

namespace {

constexpr double kLargeExponent = 65536.0;
constexpr double kOddnessLimit = 0x1p24;  // from here on a Real's parity is unknowable
constexpr double kExpOverflows = 89.0;    // e^89 is beyond 2^127
constexpr double kExpUnderflows = -90.0;  // e^-90 is below 2^-128
// The whole powers taken in float, 1 to 2^16 - 1 (an exponent of 0 and any
// larger one take the checked loop).
constexpr uint32_t kFastExponents = 0xffffu;

Real Abs(Real x) {
  return x.IsNegative() ? -x : x;
}

}  // namespace

Real WholePowerChecked(Real x, uint32_t n) {
  Real result(1);
  Real square = x;
  while (n != 0) {
    if ((n & 1) != 0) result = result * square;
    n >>= 1;
    if (n != 0) square = square * square;
  }
  return result;
}

// The same products in float, without a branch on the bits of n: each step
// below the top bit multiplies by the square or by 1 (exact, picked by the
// bit from a pair), the top bit by the last square. Float rounding is Real
// rounding for every product that lies in Real's safe range, and every
// product here lies between 1 and the result (for |x| >= 1 the squares and
// the partial products only grow, the last product taking the largest
// square; for |x| < 1 they only shrink), so a result in that range shows
// that every product was. Otherwise the checked loop decides.
Real WholePower(Real x, uint32_t n) {
  if ((x.rare_ == 0) & (n - 1 < kFastExponents)) [[likely]] {
    // The lowest bits each take the square or 1, the top bit the last square.
    const int top = std::bit_width(n) - 1;
    float result = 1.0f;
    float square = x.value_;
    float factors[2] = {1.0f, 0.0f};  // by the bit: 1, or the square
    for (int bit = 0; bit < top; ++bit) {
      factors[1] = square;
      result *= factors[(n >> bit) & 1u];
      square *= square;
    }
    result *= square;
    const uint32_t magnitude = std::bit_cast<uint32_t>(result) & 0x7fffffffu;
    if (magnitude - Real::kSafeLow < Real::kSafeHigh - Real::kSafeLow) [[likely]] {
      return Real::Common(result);
    }
  }
  return WholePowerChecked(x, n);
}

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
    const Real whole_power = WholePower(x, static_cast<uint32_t>(y_magnitude));
    // A whole exponent: x 1 would give the whole power back unchanged.
    if (whole_part == y) return y.IsNegative() ? Real(1) / whole_power : whole_power;
    const Real fraction = y - whole_part;  // exact, with the sign of y
    const Real fraction_power = Exp(fraction * Ln(x));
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
