// LongReal arithmetic: every operation forms its exact result, or enough of
// it to round once (a quotient with its remainder as a sticky bit, a sum
// with the bits shifted out jammed into one), and rounds it to nearest,
// ties to even, exactly as FromParts, the general rounding, would.
#include "numfmt/long_real.h"

#include <bit>
#include <cmath>
#include <utility>

namespace debtrix {

namespace {

using Wide = unsigned __int128;

int BitLength(Wide m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<uint64_t>(m));
}

// Bits below a significand when two are aligned for a sum, in one 64-bit
// word: the sum of two stays below 2^64. Bits of the smaller operand shifted
// out of the word are jammed into its lowest bit; once any is, the result
// has at least 62 bits, so its rounding drops 6 or more and that lowest bit
// only ever stands for "a little more" (it can make neither a tie nor a
// carry that the exact sum would not have).
constexpr int kSumGuardBits = 7;

// m >> shift, with any bit shifted out or'ed into the lowest bit.
uint64_t ShiftRightJam(uint64_t m, int shift) {
  if (shift >= 64) return m != 0 ? 1 : 0;
  const uint64_t lost = m & ((uint64_t{1} << shift) - 1);
  return (m >> shift) | static_cast<uint64_t>(lost != 0);
}

// (-1)^negative x m x 2^exponent for m below 2^64, rounded to 56 bits.
LongReal RoundSum(bool negative, uint64_t m, int exponent) {
  if (m == 0) return LongReal();
  const int width = std::bit_width(m);
  if (width <= LongReal::kSignificandBits) {
    const int shift = LongReal::kSignificandBits - width;
    return LongReal::FromRounded(negative, m << shift, exponent - shift);
  }
  const int dropped_bits = width - LongReal::kSignificandBits;
  const uint64_t dropped = m & ((uint64_t{1} << dropped_bits) - 1);
  const uint64_t half = uint64_t{1} << (dropped_bits - 1);
  uint64_t kept = m >> dropped_bits;
  kept += static_cast<uint64_t>((dropped > half) | ((dropped == half) & (kept & 1)));
  return LongReal::FromRounded(negative, kept, exponent + dropped_bits);
}

LongReal Sum(bool a_negative, LongReal a, bool b_negative, LongReal b) {
  if (b.IsZero()) return a_negative == a.negative() ? a : -a;
  if (a.IsZero()) return b_negative == b.negative() ? b : -b;
  // a the operand of the larger exponent.
  if (a.exponent() < b.exponent()) {
    std::swap(a, b);
    std::swap(a_negative, b_negative);
  }
  const uint64_t x = a.significand() << kSumGuardBits;
  const uint64_t y = ShiftRightJam(b.significand() << kSumGuardBits, a.exponent() - b.exponent());
  const int exponent = a.exponent() - kSumGuardBits;
  bool negative = a_negative;
  uint64_t m;
  if (a_negative == b_negative) {
    m = x + y;
  } else if (x >= y) {
    m = x - y;
  } else {
    // Only operands of one exponent can leave y above x.
    negative = b_negative;
    m = y - x;
  }
  return RoundSum(negative, m, exponent);
}

}  // namespace

LongReal LongReal::FromParts(bool negative, Wide mantissa, int exponent, bool sticky) {
  if (mantissa == 0) return LongReal();
  int shift = BitLength(mantissa) - kSignificandBits;
  uint64_t significand;
  if (shift > 0) {
    significand = static_cast<uint64_t>(mantissa >> shift);
    const Wide dropped = mantissa & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool round_up = dropped > half || (dropped == half && (sticky || (significand & 1) != 0));
    if (round_up && ++significand == (uint64_t{1} << kSignificandBits)) {
      significand >>= 1;
      ++shift;
    }
  } else {
    // Already within 56 bits: exact (a sticky flag cannot reach the rounding).
    significand = static_cast<uint64_t>(mantissa) << -shift;
  }
  const int64_t packed_exponent = static_cast<int64_t>(exponent) + shift;
  if (packed_exponent > kMaxExponent) Raise(ErrorNumber::OverflowError);
  if (packed_exponent < kMinExponent) return LongReal();
  LongReal x;
  x.negative_ = negative;
  x.significand_ = significand;
  x.exponent_ = static_cast<int>(packed_exponent);
  return x;
}

LongReal LongReal::FromReal(Real r) noexcept {
  const double d = r.ToDouble();
  if (d == 0.0) return LongReal();
  // Every Real is a normal double: its 53-bit significand, widened to 56.
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  LongReal x;
  x.negative_ = (bits >> 63) != 0;
  x.significand_ = ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) << 3;
  x.exponent_ = biased - 1075 - 3;
  return x;
}

double LongReal::ToDouble() const noexcept {
  const double magnitude = std::ldexp(static_cast<double>(significand_), exponent_);
  return negative_ ? -magnitude : magnitude;
}

LongReal operator+(LongReal a, LongReal b) {
  return Sum(a.negative(), a, b.negative(), b);
}

LongReal operator-(LongReal a, LongReal b) {
  return Sum(a.negative(), a, !b.negative(), b);
}

void LongReal::RaiseOverflow() {
  Raise(ErrorNumber::OverflowError);
}

void LongReal::RaiseDivisionByZero() {
  Raise(ErrorNumber::DivisionByZeroError);
}

LongReal operator-(const LongReal& a) noexcept {
  if (a.IsZero()) return a;
  LongReal x = a;
  x.negative_ = !a.negative_;
  return x;
}

bool operator==(const LongReal& a, const LongReal& b) noexcept {
  return a.negative_ == b.negative_ && a.significand_ == b.significand_ &&
         a.exponent_ == b.exponent_;
}

namespace {

bool MagnitudeLess(const LongReal& a, const LongReal& b) {
  if (a.IsZero() || b.IsZero()) return a.IsZero() && !b.IsZero();
  if (a.exponent() != b.exponent()) return a.exponent() < b.exponent();
  return a.significand() < b.significand();
}

}  // namespace

bool operator<(const LongReal& a, const LongReal& b) noexcept {
  if (a.negative() != b.negative()) return a.negative();
  return a.negative() ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
}

Real Narrow(const LongReal& x) {
  if (x.IsZero()) return Real();
  // Keep the top 24 of the 56 bits, ties to even; the result is then exact in
  // double, and FromDouble only checks the range.
  constexpr int kDropped = LongReal::kSignificandBits - 24;
  constexpr uint64_t kHalf = uint64_t{1} << (kDropped - 1);
  uint64_t kept = x.significand() >> kDropped;
  const uint64_t dropped = x.significand() & ((uint64_t{1} << kDropped) - 1);
  if (dropped > kHalf || (dropped == kHalf && (kept & 1) != 0)) ++kept;
  // 2^(exponent + 32) lies well inside double's normal range: make it from
  // its bits, and the product is exact.
  const double scale =
      std::bit_cast<double>(static_cast<uint64_t>(x.exponent() + kDropped + 1023) << 52);
  const double magnitude = static_cast<double>(kept) * scale;
  return Real::FromDouble(x.negative() ? -magnitude : magnitude);
}

}  // namespace debtrix
