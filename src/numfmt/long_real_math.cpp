// Power, logarithm, exponential and whole-number rounding on LongReal.
//
// Ln and Exp work in fixed point on 128-bit integers: a 64-entry table takes
// the argument close to 1 (Ln) or to 0 (Exp), and a short series finishes.
// Every series is truncated 2^-120 or more below its value and every product
// loses under one unit of 2^-126, so the figure handed to the one rounding in
// FromParts is within about 2^-110 of its size, 2^-55 of a unit in the last
// place. The tables are worked out by the compiler from series in wider
// integers: no constant below is a figure copied from elsewhere.
#include "numfmt/long_real_math.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numfmt/wide_integer.h"

namespace debtrix {

namespace {

using U128 = unsigned __int128;
using S128 = __int128;
using WideConstant = WideUint<4>;

// The tables' constants are first worked out as value x 2^200.
constexpr int kWideScale = 200;

constexpr int LeadingZeros(U128 v) {
  const uint64_t high = static_cast<uint64_t>(v >> 64);
  if (high != 0) return std::countl_zero(high);
  return 64 + std::countl_zero(static_cast<uint64_t>(v));
}

// floor(a x b / 2^128).
constexpr U128 MulHigh(U128 a, U128 b) {
  const uint64_t a0 = static_cast<uint64_t>(a);
  const uint64_t a1 = static_cast<uint64_t>(a >> 64);
  const uint64_t b0 = static_cast<uint64_t>(b);
  const uint64_t b1 = static_cast<uint64_t>(b >> 64);
  const U128 low = static_cast<U128>(a0) * b0;
  const U128 cross_a = static_cast<U128>(a0) * b1;
  const U128 cross_b = static_cast<U128>(a1) * b0;
  const U128 middle = (low >> 64) + static_cast<uint64_t>(cross_a) + static_cast<uint64_t>(cross_b);
  return static_cast<U128>(a1) * b1 + (cross_a >> 64) + (cross_b >> 64) + (middle >> 64);
}

// floor(w / 2^shift), the low 128 bits.
constexpr U128 TopBits(WideConstant w, int shift) {
  w.ShiftRightSticky(shift);
  return w.Low128();
}

// w / 2^shift rounded to nearest.
constexpr U128 RoundedTopBits(WideConstant w, int shift) {
  WideConstant half(1);
  half.ShiftLeft(shift - 1);
  w.Add(half);
  return TopBits(w, shift);
}

// ln(a / b) x 2^200 for whole a > b > 0 with a - b below 2^16, from
// ln(a / b) = 2 atanh(s) = 2 (s + s^3 / 3 + s^5 / 5 + ...), s = (a - b) / (a + b).
constexpr WideConstant WideLnOfRatio(uint64_t a, uint64_t b) {
  const uint64_t difference = a - b;
  const uint64_t total = a + b;
  WideConstant power(2 * difference);  // 2 s^(2k+1) x 2^200
  power.ShiftLeft(kWideScale);
  power.DivSmall(total);
  WideConstant sum;
  for (uint64_t k = 0; !power.IsZero(); ++k) {
    WideConstant term = power;
    term.DivSmall(2 * k + 1);
    sum.Add(term);
    power.MulSmall(difference * difference);
    power.DivSmall(total * total);
  }
  return sum;
}

constexpr WideConstant kLn2Wide = WideLnOfRatio(2, 1);

// ln 2 x 2^120 = kLn2High + kLn2Low / 2^64, truncated.
constexpr U128 kLn2High = TopBits(kLn2Wide, kWideScale - 120);
constexpr uint64_t kLn2Low = static_cast<uint64_t>(TopBits(kLn2Wide, kWideScale - 184));

// --- Exp: x = k ln2 / 64 + r with 0 <= r < ln2 / 64, e^x = 2^(k/64) e^r ---

// The step ln2 / 64 x 2^120 = kStepHigh + kStepLow / 2^64, truncated.
constexpr U128 kStepHigh = TopBits(kLn2Wide, kWideScale - 114);
constexpr uint64_t kStepLow = static_cast<uint64_t>(TopBits(kLn2Wide, kWideScale - 178));
// 64 / ln2 x 2^32, for a first guess at k.
constexpr U128 kInverseStep = (U128{1} << 102) / TopBits(kLn2Wide, kWideScale - 64);

// 2^(j/64) x 2^126 for j = 0 .. 63, from the series of e^(j ln2 / 64).
constexpr std::array<U128, 64> MakePowersOfTwo() {
  std::array<U128, 64> powers{};
  for (int j = 0; j < 64; ++j) {
    WideConstant argument = kLn2Wide;
    argument.MulSmall(static_cast<uint64_t>(j));
    const U128 a = TopBits(argument, kWideScale + 6 - 128);  // j ln2 / 64 x 2^128
    U128 term = U128{1} << 126;
    U128 sum = term;
    for (uint64_t n = 1; term != 0; ++n) {
      term = MulHigh(term, a) / n;
      sum += term;
    }
    powers[j] = sum;
  }
  return powers;
}
constexpr std::array<U128, 64> kPowersOfTwo = MakePowersOfTwo();

// 1 / n! x 2^126. With r below 2^-6.5 the terms after the last stay below
// 2^-127 of the sum.
constexpr int kExpTerms = 14;
constexpr std::array<U128, kExpTerms> MakeExpSeries() {
  std::array<U128, kExpTerms> series{};
  uint64_t factorial = 1;
  for (int n = 0; n < kExpTerms; ++n) {
    if (n > 1) factorial *= static_cast<uint64_t>(n);
    series[n] = ((U128{1} << 126) + factorial / 2) / factorial;
  }
  return series;
}
constexpr std::array<U128, kExpTerms> kExpSeries = MakeExpSeries();

// k ln2 / 64 x 2^120.
S128 StepMultiple(int64_t k) {
  const U128 count = static_cast<U128>(k < 0 ? -k : k);
  const S128 magnitude = static_cast<S128>(count * kStepHigh + ((count * kStepLow) >> 64));
  return k < 0 ? -magnitude : magnitude;
}

// --- Ln: x = m 2^b, 1 <= m < 2; ln x = b ln2 + ln(1/c) + ln(1 + r), r = m c - 1 ---

// The 64 intervals of m, by the six bits after the leading one: c is a
// 16-bit fraction near 1 / the interval's middle, so that m c is exact and
// |r| < 2^-6. The first interval takes c = 1 and the last c = 1/2 (its m/2
// counted in the next binade), so that x close to 1, from either side, ends
// in r alone, with no table value to cancel against.
struct LnStep {
  uint32_t multiplier;  // c x 2^16
  U128 ln_of_inverse;   // ln(1/c) x 2^120, rounded; 0 for the first and last
};
constexpr std::array<LnStep, 64> MakeLnSteps() {
  std::array<LnStep, 64> steps{};
  steps[0] = {1u << 16, 0};
  steps[63] = {1u << 15, 0};
  for (int i = 1; i < 63; ++i) {
    // 2^16 / (1 + (i + 1/2) / 64), rounded.
    const uint32_t c = ((1u << 24) / (129u + 2u * static_cast<uint32_t>(i)) + 1u) / 2u;
    steps[i] = {c, RoundedTopBits(WideLnOfRatio(1u << 16, c), kWideScale - 120)};
  }
  return steps;
}
constexpr std::array<LnStep, 64> kLnSteps = MakeLnSteps();

// 1 / (n + 1) x 2^126: ln(1 + r) = r (1 - r/2 + r^2/3 - ...). With |r| < 2^-6
// the terms after the last stay below 2^-124 of the sum.
constexpr int kLnTerms = 20;
constexpr std::array<U128, kLnTerms> MakeLnSeries() {
  std::array<U128, kLnTerms> series{};
  for (int n = 0; n < kLnTerms; ++n) {
    const U128 divisor = static_cast<U128>(n + 1);
    series[n] = ((U128{1} << 126) + divisor / 2) / divisor;
  }
  return series;
}
constexpr std::array<U128, kLnTerms> kLnSeries = MakeLnSeries();

// c[0] + c[1] u + ... + c[n-1] u^(n-1), u = r or -r (`alternate`), for r x 2^128
// below 2^122, at the coefficients' scale; every partial sum stays positive.
// The two halves run side by side by Horner's rule and the upper one is then
// scaled by u^(n/2), which halves the chain of dependent products.
template <size_t kTerms>
U128 Series(const std::array<U128, kTerms>& c, U128 r, bool alternate) {
  static_assert(kTerms % 2 == 0);
  constexpr int kHalf = static_cast<int>(kTerms / 2);
  U128 low = c[kHalf - 1];
  U128 high = c[kTerms - 1];
  for (int n = kHalf - 2; n >= 0; --n) {
    const U128 low_product = MulHigh(r, low);
    const U128 high_product = MulHigh(r, high);
    low = alternate ? c[n] - low_product : c[n] + low_product;
    high = alternate ? c[n + kHalf] - high_product : c[n + kHalf] + high_product;
  }
  // r^kHalf x 2^128 by squaring (1 itself has no place at this scale).
  U128 power = 0;
  bool started = false;
  U128 square = r;
  for (int n = kHalf; n != 0;) {
    if ((n & 1) != 0) {
      power = started ? MulHigh(power, square) : square;
      started = true;
    }
    n >>= 1;
    if (n != 0) square = MulHigh(square, square);
  }
  const U128 upper = MulHigh(power, high);
  return alternate && (kHalf & 1) != 0 ? low - upper : low + upper;
}

// |t| truncated to a whole number, for |t| below 2^63.
uint64_t WholeMagnitude(const LongReal& t) {
  if (t.IsZero() || t.exponent() <= -64) return 0;
  if (t.exponent() >= 0) return t.significand() << t.exponent();
  return t.significand() >> -t.exponent();
}

// A significand (2^55 .. 2^56 - 1) and its exponent, with no range.
struct BareReal {
  uint64_t significand;
  int exponent;
};

// The product rounded exactly as LongReal's, but never range-checked.
BareReal BareProduct(const BareReal& a, const BareReal& b) {
  const LongReal::RoundedProduct p = LongReal::MultiplySignificands(a.significand, b.significand);
  return {p.significand, a.exponent + b.exponent + p.scale};
}

// x^n by repeated squaring from the lowest bit of n, every product rounded
// as a LongReal's, on bare figures range-checked once at the end. Rounding
// is monotone, so from |x| >= 1 every square and partial product lies
// between 1 and the result, and from |x| < 1 between the result and 1:
// when the result is within range so was every step, and the LongReal
// products would have rounded the same way. Beyond the largest, one of
// them would have overflowed; below the smallest, one would have given 0
// and so every later one: packing the result raises or gives 0 alike.
LongReal WholePower(const LongReal& x, uint32_t n) {
  if (n == 0) return LongReal(1);
  if (x.IsZero()) return x;
  const bool negative = x.negative() && (n & 1) != 0;
  BareReal square{x.significand(), x.exponent()};
  for (; (n & 1) == 0; n >>= 1) square = BareProduct(square, square);
  BareReal result = square;
  for (n >>= 1; n != 0; n >>= 1) {
    square = BareProduct(square, square);
    if ((n & 1) != 0) result = BareProduct(result, square);
  }
  return LongReal::FromRounded(negative, result.significand, result.exponent);
}

// Whether a LongReal of magnitude below 2^63 has no fraction.
bool IsWhole(const LongReal& t) {
  if (t.IsZero() || t.exponent() >= 0) return true;
  if (t.exponent() <= -64) return false;
  return (t.significand() & ((uint64_t{1} << -t.exponent()) - 1)) == 0;
}

LongReal Abs(const LongReal& x) {
  return x.negative() ? -x : x;
}

}  // namespace

LongReal Ln(LongReal x) {
  if (x.IsZero() || x.negative()) Raise(ErrorNumber::IllegalFunctionCallError);
  if (x == LongReal(1)) return LongReal();
  constexpr int kTopBit = LongReal::kSignificandBits - 1;
  const uint64_t significand = x.significand();
  int binade = x.exponent() + kTopBit;
  const int index = static_cast<int>(significand >> (kTopBit - 6)) & 63;
  if (index == 63) ++binade;
  const LnStep& step = kLnSteps[index];

  // r x 2^128 as a sign and a magnitude; m c x 2^71 is exact.
  constexpr U128 kOne = U128{1} << 71;
  const U128 scaled = static_cast<U128>(significand) * step.multiplier;
  const bool r_negative = scaled < kOne;
  const U128 r = (r_negative ? kOne - scaled : scaled - kOne) << 57;

  // p = ln(1 + r) / r x 2^126, near 1.
  const U128 p = Series(kLnSeries, r, !r_negative);

  if (binade == 0 && step.ln_of_inverse == 0) {
    // x close to 1: the result is r p alone, kept to full relative precision
    // however small r is.
    const int lead = LeadingZeros(r);
    return LongReal::FromParts(r_negative, MulHigh(r << lead, p), -(126 + lead));
  }
  // Otherwise |ln x| is above 2^-8 and the sum, at 2^-120, keeps 110 bits.
  const U128 count = static_cast<U128>(binade < 0 ? -binade : binade);
  const S128 ln2_multiple = static_cast<S128>(count * kLn2High + ((count * kLn2Low) >> 64));
  const S128 tail = static_cast<S128>(MulHigh(r, p) >> 6);
  const S128 total = (binade < 0 ? -ln2_multiple : ln2_multiple) +
                     static_cast<S128>(step.ln_of_inverse) + (r_negative ? -tail : tail);
  const bool negative = total < 0;
  return LongReal::FromParts(negative, static_cast<U128>(negative ? -total : total), -120);
}

LongReal Exp(LongReal x) {
  if (x > LongReal(89)) Raise(ErrorNumber::OverflowError);  // e^89 is beyond 2^127
  if (x < LongReal(-90)) return LongReal();                 // e^-90 is below 2^-128
  if (x.IsZero()) return LongReal(1);

  // x x 2^120, truncated toward 0 (|x| <= 90, so it fits).
  const int shift = x.exponent() + 120;
  const U128 significand = x.significand();
  const U128 magnitude =
      shift >= 0 ? significand << shift : (shift > -64 ? significand >> -shift : U128{0});
  const S128 fixed = x.negative() ? -static_cast<S128>(magnitude) : static_cast<S128>(magnitude);

  // k = floor(x / step): a guess from the top bits, within one either way,
  // then put right exactly.
  const int64_t guess = static_cast<int64_t>(((magnitude >> 64) * kInverseStep) >> 88);
  int64_t k = x.negative() ? -guess - 1 : guess;
  S128 r = fixed - StepMultiple(k);
  while (r < 0) r = fixed - StepMultiple(--k);
  while (r >= static_cast<S128>(kStepHigh)) r = fixed - StepMultiple(++k);
  if (r < 0) r = 0;  // the truncated step's last unit

  // e^r x 2^126, r x 2^128 below 2^122.
  const U128 p = Series(kExpSeries, static_cast<U128>(r) << 8, false);
  const int64_t fraction = k & 63;
  const int64_t binade = (k - fraction) / 64;
  return LongReal::FromParts(false, MulHigh(kPowersOfTwo[fraction], p),
                             static_cast<int>(binade) - 124);
}

LongReal Power(LongReal x, LongReal y) {
  // The usual case first: a whole exponent from 1 to 65535 (its units' bit
  // at 2^-55 .. 2^-40 of the significand), read straight from the bits.
  const int y_exponent = y.exponent();
  if (!x.IsZero() && !y.IsZero() && y_exponent <= -40 && y_exponent >= -55 &&
      (y.significand() & ((uint64_t{1} << -y_exponent) - 1)) == 0) {
    const LongReal whole_power =
        WholePower(x, static_cast<uint32_t>(y.significand() >> -y_exponent));
    return y.negative() ? LongReal(1) / whole_power : whole_power;
  }
  if (y.IsZero()) return LongReal(1);
  if (x.IsZero()) {
    if (y.negative()) Raise(ErrorNumber::DivisionByZeroError);
    return LongReal();
  }
  const LongReal y_magnitude = Abs(y);
  if (y_magnitude < LongReal(65536)) {
    if (IsWhole(y)) {
      // No fraction: its power is exactly 1, and so is the product by it.
      const LongReal whole_power = WholePower(x, static_cast<uint32_t>(WholeMagnitude(y)));
      return y.negative() ? LongReal(1) / whole_power : whole_power;
    }
    const LongReal whole_part = Truncate(y);
    const LongReal fraction = y - whole_part;  // exact, with the sign of y
    const LongReal whole_power = WholePower(x, static_cast<uint32_t>(WholeMagnitude(y)));
    const LongReal fraction_power = fraction.IsZero() ? LongReal(1) : Exp(fraction * Ln(x));
    return y.negative() ? fraction_power / whole_power : whole_power * fraction_power;
  }
  bool odd = false;
  if (x.negative()) {
    // From 2^24 on a Real's parity is unknowable; LongReal keeps the same
    // limit so that both precisions fail alike.
    if (y_magnitude >= LongReal(1 << 24) || !(Floor(y) == y)) {
      Raise(ErrorNumber::IllegalFunctionCallError);
    }
    odd = (WholeMagnitude(y) & 1) != 0;
  }
  const LongReal magnitude = Exp(y * Ln(Abs(x)));
  return odd ? -magnitude : magnitude;
}

LongReal Truncate(LongReal x) {
  if (x.IsZero() || x.exponent() >= 0) return x;  // every LongReal of this size is whole
  return LongReal::FromParts(x.negative(), WholeMagnitude(x), 0);
}

LongReal Floor(LongReal x) {
  if (x.IsZero() || x.exponent() >= 0) return x;
  const uint64_t whole = WholeMagnitude(x);
  if (!x.negative()) return LongReal::FromParts(false, whole, 0);
  // Below zero any fraction takes the whole part one further from 0.
  const bool fraction = x.exponent() <= -64 || (x.significand() << (64 + x.exponent())) != 0;
  return LongReal::FromParts(true, whole + (fraction ? 1 : 0), 0);
}

Whole RoundToWhole(LongReal x) {
  if (x.IsZero()) return 0;
  // |x| below 2^(exponent + 56); from 2^16 on it is out of range.
  if (x.exponent() + LongReal::kSignificandBits > 16) Raise(ErrorNumber::OverflowError);
  const int shift = -x.exponent();                   // at least 40
  if (shift > LongReal::kSignificandBits) return 0;  // |x| below 1/2
  // Halves away from zero: the magnitude plus 1/2, truncated.
  const uint64_t rounded = (x.significand() + (uint64_t{1} << (shift - 1))) >> shift;
  const int64_t value =
      x.negative() ? -static_cast<int64_t>(rounded) : static_cast<int64_t>(rounded);
  if (value < -32768 || value > 32767) Raise(ErrorNumber::OverflowError);
  return static_cast<Whole>(value);
}

}  // namespace debtrix
