// The decimal number of a Real from 1 up to 2^24, formed in 64 bits, for the
// figures a loan tape writes by the million (its cents, its plain digits):
// the value scaled by 10^k to 8 or 9 digits and rounded to a whole number,
// ties to even, as the decimal form rounds it. Also digits two at a time.
//
//   SmallRealDecimal(Real nearest 877.5709) -> {87757092, 5}  (877.57092)
//   SmallRealDecimal(Real(2097152.25))      -> {20971522, 1}  (2097152.2: the tie kept even)
//   SmallRealDecimal(Real(0.5)), 2^24       -> nothing
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numfmt/real.h"

namespace debtrix {

struct SmallDecimal {
  bool negative = false;
  uint64_t whole = 0;  // below 20 x 2^24
  int k = 0;           // from 1 to 8: the value is whole x 10^-k
};

inline constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> tens{};
  uint64_t ten = 1;
  for (uint64_t& power : tens) {
    power = ten;
    ten *= 10;
  }
  return tens;
}();

// False for a Real outside 1 to 2^24 in magnitude.
inline bool SmallRealDecimal(Real x, SmallDecimal& decimal) {
  constexpr int kBits = 24;
  const double d = x.ToDouble();
  const double magnitude = d < 0 ? -d : d;
  if (x.IsRareForm() || !(magnitude >= 1.0 && magnitude < 0x1p24)) return false;
  // 2^(e - 1) <= |x| < 2^e with e from 1 to 24, |x| = significand x 2^(e - 24).
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int e = static_cast<int>(bits >> 52) - 1022;
  const uint64_t significand =
      ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) >> (52 - (kBits - 1));
  // The largest k with 2^(e - 1) x 10^k < 10 x 2^24: floor((25 - e) log10 2) + 1,
  // from 1 to 8; twice the scaled value stays below 2^51.
  const int k = (((kBits + 1 - e) * 78913) >> 18) + 1;
  // Twice the scaled value, floored, and whether anything was dropped.
  uint64_t twice = significand * kPowersOfTen[static_cast<size_t>(k)];
  const int shift = e - (kBits - 1);
  bool sticky = false;
  if (shift >= 0) {
    twice <<= shift;
  } else {
    sticky = (twice & ((uint64_t{1} << -shift) - 1)) != 0;
    twice >>= -shift;
  }
  uint64_t whole = twice >> 1;
  if ((twice & 1) != 0 && (sticky || (whole & 1) != 0)) ++whole;
  decimal = SmallDecimal{d < 0, whole, k};
  return true;
}

// x / 10^k for x below 2^32 and k from 1 to 9, by one multiplication: with
// c = ceil(2^64 / 10^k), floor(c x / 2^64) is the quotient for every such x.
inline uint64_t DivideByPowerOfTen(uint32_t x, int k) {
  static constexpr std::array<uint64_t, 10> kReciprocals = [] {
    std::array<uint64_t, 10> reciprocals{};
    for (size_t i = 1; i < reciprocals.size(); ++i) {
      reciprocals[i] = ~uint64_t{0} / kPowersOfTen[i] + 1;
    }
    return reciprocals;
  }();
  return static_cast<uint64_t>(
      (static_cast<unsigned __int128>(x) * kReciprocals[static_cast<size_t>(k)]) >> 64);
}

// x / 10^k rounded, halves up, for x below 2^31 and k from 0 to 9.
inline uint64_t RoundToPowerOfTen(uint64_t x, int k) {
  if (k == 0) return x;
  return DivideByPowerOfTen(static_cast<uint32_t>(x + kPowersOfTen[static_cast<size_t>(k)] / 2), k);
}

// The digits of a whole number above 0 (at most 19).
inline int DecimalDigitCount(uint64_t x) {
  // floor(log10(2^bits)) from the bit width, then one compare.
  const int estimate = (std::bit_width(x) * 1233) >> 12;
  return estimate + (estimate < 19 && x >= kPowersOfTen[static_cast<size_t>(estimate)] ? 1 : 0);
}

// Writes the `count` lowest digits of x (zeros in front as needed) backwards
// from `end`; returns where they start.
inline char* WriteDigitsBackwards(char* end, uint64_t x, int count) {
  static constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
      pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
  }();
  for (; count >= 2; count -= 2) {
    const size_t pair = static_cast<size_t>(x % 100) * 2;
    x /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (count == 1) *--end = static_cast<char>('0' + x % 10);
  return end;
}

}  // namespace debtrix
