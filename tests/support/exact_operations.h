// The exact operations that the Real and LongReal tests share: a positive
// rational num / den x 2^exp rounded to a given number of significant bits,
// to nearest, ties to even, then held to the range 2^-128 .. below 2^127
// (below: 0, above: overflow); the four operations on that reference; and
// one Apply that runs an operation on any of the number types.
//
// Deliberately plain: scale num or den by powers of two until the whole
// quotient has exactly `bits` bits, then round by comparing twice the
// remainder with den. Only num and den up to about 2^120 are supported.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace debtrix::testing {

using Wide = unsigned __int128;

struct ExactRounding {
  bool overflow = false;
  bool negative = false;
  uint64_t significand = 0;  // 0, or with exactly `bits` bits
  int exponent = 0;          // the value is significand x 2^exponent

  // The value as a double (exact for up to 53 bits).
  double Value() const {
    const double magnitude = std::ldexp(static_cast<double>(significand), exponent);
    return negative ? -magnitude : magnitude;
  }
};

inline int WideBitLength(Wide m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<uint64_t>(m));
}

inline ExactRounding RoundExactly(bool negative, Wide num, Wide den, int exp, int bits) {
  ExactRounding out;
  if (num == 0) return out;
  // Bring num / den into [2^(bits-1), 2^bits).
  const int spread = WideBitLength(num) - WideBitLength(den) - bits;
  if (spread > 0) {
    den <<= spread;
    exp += spread;
  } else if (spread < 0) {
    num <<= -spread;
    exp -= -spread;
  }
  const Wide top = Wide{1} << bits;
  while (num / den >= top) {
    den <<= 1;
    ++exp;
  }
  while (num / den < top / 2) {
    num <<= 1;
    --exp;
  }
  Wide quotient = num / den;
  const Wide twice_remainder = (num % den) * 2;
  if (twice_remainder > den || (twice_remainder == den && (quotient & 1) != 0)) ++quotient;
  if (quotient == top) {
    quotient /= 2;
    ++exp;
  }
  const int top_bit = exp + bits - 1;
  if (top_bit >= 127) {
    out.overflow = true;
    return out;
  }
  if (top_bit < -128) return out;
  out.negative = negative;
  out.significand = static_cast<uint64_t>(quotient);
  out.exponent = exp;
  return out;
}

// The four operations whose results the number tests compare.
enum class Op { kAdd, kSubtract, kMultiply, kDivide };

inline const char* OpName(Op op) {
  switch (op) {
    case Op::kAdd:
      return "+";
    case Op::kSubtract:
      return "-";
    case Op::kMultiply:
      return "x";
    case Op::kDivide:
      return "/";
  }
  return "?";
}

// a op b in the type under test (Real, LongReal, or float for IEEE single).
template <typename Number>
Number Apply(Op op, const Number& a, const Number& b) {
  switch (op) {
    case Op::kAdd:
      return a + b;
    case Op::kSubtract:
      return a - b;
    case Op::kMultiply:
      return a * b;
    case Op::kDivide:
      return a / b;
  }
  return Number();
}

// A figure given by its bits for the reference: (-1)^negative x significand x 2^exponent.
struct ExactOperand {
  bool negative = false;
  uint64_t significand = 0;
  int exponent = 0;
};

// The exact result of a op b rounded to `bits` bits with the Real range.
// Sums align on the lower exponent: callers keep the gap small enough.
inline ExactRounding ExactResult(Op op, ExactOperand a, ExactOperand b, int bits) {
  if (op == Op::kMultiply) {
    return RoundExactly(a.negative != b.negative, Wide{a.significand} * b.significand, 1,
                        a.exponent + b.exponent, bits);
  }
  if (op == Op::kDivide) {
    return RoundExactly(a.negative != b.negative, a.significand, b.significand,
                        a.exponent - b.exponent, bits);
  }
  if (op == Op::kSubtract) b.negative = !b.negative;
  const int low = a.exponent < b.exponent ? a.exponent : b.exponent;
  const __int128 x = static_cast<__int128>(a.significand) << (a.exponent - low);
  const __int128 y = static_cast<__int128>(b.significand) << (b.exponent - low);
  const __int128 sum = (a.negative ? -x : x) + (b.negative ? -y : y);
  return RoundExactly(sum < 0, static_cast<Wide>(sum < 0 ? -sum : sum), 1, low, bits);
}

// A figure with kBits significant bits given by its bits, the significand
// exactly kBits wide: (-1)^negative x significand x 2^exponent. Real tests
// use 24 bits, LongReal tests 56.
template <int kBits>
struct BitParts {
  static constexpr uint64_t kTopBit = uint64_t{1} << (kBits - 1);
  bool negative = false;
  uint64_t significand = kTopBit;
  int exponent = 0;

  int TopBit() const { return exponent + kBits - 1; }
  // Exact while kBits is at most 53.
  double Value() const {
    const double magnitude = std::ldexp(static_cast<double>(significand), exponent);
    return negative ? -magnitude : magnitude;
  }
  ExactOperand Operand() const { return {negative, significand, exponent}; }
};

// A random sign and significand, the top bit between the two given.
template <int kBits>
BitParts<kBits> RandomBitParts(std::mt19937_64& rng, int top_bit_low, int top_bit_high) {
  BitParts<kBits> p;
  p.negative = (rng() & 1) != 0;
  p.significand = BitParts<kBits>::kTopBit | (rng() & (BitParts<kBits>::kTopBit - 1));
  p.exponent = std::uniform_int_distribution<int>(top_bit_low, top_bit_high)(rng) - (kBits - 1);
  return p;
}

// The same with the top bit given, held to the range (-128 to 126).
template <int kBits>
BitParts<kBits> RandomBitPartsWithTopBit(std::mt19937_64& rng, int top_bit) {
  const int clamped = std::clamp(top_bit, -128, 126);
  return RandomBitParts<kBits>(rng, clamped, clamped);
}

// The exact result of a op b, rounded to kBits bits.
template <int kBits>
ExactRounding Reference(Op op, const BitParts<kBits>& a, const BitParts<kBits>& b) {
  return ExactResult(op, a.Operand(), b.Operand(), kBits);
}

}  // namespace debtrix::testing
