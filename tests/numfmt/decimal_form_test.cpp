#include "numfmt/decimal_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "numfmt/exact_reference.h"

namespace debtrix {
namespace {

using testing::BigNat;

std::string Show(const DecimalForm& f) {
  return std::string(1, f.sign) + f.digits + "e" + std::to_string(f.exponent);
}

// The decimal form by its definition: k the largest whole number with
// 2^(E-1) x 10^k < 10 x 2^bits, N = |x| x 10^k rounded, ties to even, where
// |x| = significand x 2^(E - bits).
DecimalForm ReferenceForm(bool negative, uint64_t significand, int bits, int binary_exponent) {
  auto holds = [&](int k) {
    // 2^(E-1) x 10^(k-1) < 2^bits, both sides cleared of negative powers.
    BigNat lhs =
        BigNat::Power(10, std::max(k - 1, 0)) * BigNat(1).Shifted(std::max(binary_exponent - 1, 0));
    BigNat rhs = BigNat::Power(10, std::max(1 - k, 0)) *
                 BigNat(1).Shifted(bits + std::max(1 - binary_exponent, 0));
    return Compare(lhs, rhs) < 0;
  };
  const int estimate =
      static_cast<int>(std::floor((bits - binary_exponent + 1) * std::log10(2.0))) + 1;
  int k = estimate + 3;
  while (!holds(k)) --k;
  EXPECT_GE(k, estimate - 3);

  const int f = binary_exponent - bits;
  const BigNat num =
      BigNat(significand) * BigNat::Power(10, std::max(k, 0)) * BigNat(1).Shifted(std::max(f, 0));
  const BigNat den = BigNat::Power(10, std::max(-k, 0)) * BigNat(1).Shifted(std::max(-f, 0));
  DecimalForm form;
  form.sign = negative ? '-' : ' ';
  form.digits = testing::RoundRatio(num, den).ToDecimal();
  form.exponent = -k;
  return form;
}

DecimalForm ReferenceForm(Real x) {
  int e = 0;
  const double fraction = std::frexp(std::fabs(x.ToDouble()), &e);
  return ReferenceForm(x.IsNegative(), static_cast<uint64_t>(std::ldexp(fraction, 24)), 24, e);
}

TEST(DecimalForm, KnownFigures) {
  struct Case {
    DecimalForm got;
    DecimalForm want;
  };
  const Case cases[] = {
      // 2.67499995...: the decimal digits, not the binary value, decide later rounding.
      {ToDecimalForm(Real::FromDouble(2.675)), {' ', "26750000", -7}},
      {ToDecimalForm(Real::FromDouble(1.005)), {' ', "100500000", -8}},
      {ToDecimalForm(Real::FromDouble(0.005)), {' ', "49999999", -10}},
      {ToDecimalForm(Real(0)), {' ', "0", 0}},
      {ToDecimalForm(Real(1)), {' ', "100000000", -8}},
      {ToDecimalForm(Real(-360)), {'-', "36000000", -5}},
      // 1234567.875 x 100 is exactly 123456787.5: the tie goes to the even N.
      {ToDecimalForm(Real::FromDouble(1234567.875)), {' ', "123456788", -2}},
      {ToDecimalForm(Real::FromDouble(1234567.625)), {' ', "123456762", -2}},
      {ToDecimalForm(Real::FromDouble(0x1p-128)), {' ', "29387359", -46}},
      {ToDecimalForm(LongReal::FromReal(Real::FromDouble(8.25))), {' ', "82500000000000000", -16}},
      {ToDecimalForm(LongReal::FromReal(Real::FromDouble(-0.5))), {'-', "500000000000000000", -18}},
      {ToDecimalForm(LongReal()), {' ', "0", 0}},
      {ToDecimalForm(360), {' ', "360", 0}},
      {ToDecimalForm(-32768), {'-', "32768", 0}},
      {ToDecimalForm(0), {' ', "0", 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.got), Show(c.want));
}

TEST(DecimalForm, RealMatchesExactReferenceOverWholeRange) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 4000; ++i) {
    Real x;
    if (i % 10 == 0) {
      // The two lowest binades, below IEEE single's normal range.
      const uint64_t m = (uint64_t{1} << 23) | (rng() & ((uint64_t{1} << 23) - 1));
      const double d = std::ldexp(static_cast<double>(m), (i % 20 == 0 ? -127 : -126) - 24);
      x = Real::FromDouble(rng() & 1 ? -d : d);
    } else {
      // Any normal float below 2^127.
      const uint32_t exponent_field = 1 + static_cast<uint32_t>(rng() % 253);
      const uint32_t bits = (static_cast<uint32_t>(rng()) & 0x807fffffu) | (exponent_field << 23);
      x = Real::FromDouble(std::bit_cast<float>(bits));
    }
    const DecimalForm got = ToDecimalForm(x);
    ASSERT_EQ(Show(got), Show(ReferenceForm(x))) << x.ToDouble();
    ASSERT_TRUE(got.digits.size() == 8 || got.digits.size() == 9) << Show(got);
  }
}

TEST(DecimalForm, LongRealMatchesExactReferenceOverWholeRange) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 3000; ++i) {
    const uint64_t significand = (uint64_t{1} << 55) | (rng() & ((uint64_t{1} << 55) - 1));
    const int exponent = -183 + static_cast<int>(rng() % (71 + 183 + 1));
    const bool negative = (rng() & 1) != 0;
    const LongReal x = LongReal::FromParts(negative, significand, exponent);
    const DecimalForm got = ToDecimalForm(x);
    ASSERT_EQ(Show(got), Show(ReferenceForm(negative, significand, 56, exponent + 56)))
        << significand << " x 2^" << exponent;
    ASSERT_GE(got.digits.size(), 17u) << Show(got);
    ASSERT_LE(got.digits.size(), 19u) << Show(got);
  }
}

TEST(RoundSignificant, KeepsDigitsRoundsHalvesUpDropsTrailingZeros) {
  struct Case {
    DecimalForm in;
    int n;
    DecimalForm want;
  };
  const Case cases[] = {
      {{' ', "26750000", -7}, 3, {' ', "268", -2}},
      {{' ', "26749999", -7}, 3, {' ', "267", -2}},
      {{' ', "99960000", -7}, 3, {' ', "1", 1}},    // carry through every digit: 10.0
      {{' ', "12996", 0}, 4, {' ', "13", 3}},       // carry stops, zeros dropped
      {{' ', "12345", 0}, 9, {' ', "12345", 0}},    // already short enough
      {{' ', "1200", -2}, 9, {' ', "12", 0}},       // trailing zeros dropped anyway
      {{' ', "50000001", -9}, 0, {' ', "1", -1}},   // n = 0, first dropped digit 5
      {{' ', "49999999", -10}, 0, {' ', "0", -2}},  // n = 0, rounds to zero
      {{'-', "4", -3}, 0, {'-', "0", -2}},          // the sign stays on a zero
      {{'-', "7", -5}, -1, {'-', "0", -4}},         // below the first digit's place
      {{' ', "0", 0}, 7, {' ', "0", 0}},
      {{'-', "1234568", 0}, 7, {'-', "1234568", 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(RoundSignificant(c.in, c.n)), Show(c.want)) << Show(c.in) << " to " << c.n;
}

}  // namespace
}  // namespace debtrix
