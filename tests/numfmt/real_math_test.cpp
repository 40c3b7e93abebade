#include "numfmt/real_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::RaisedBy;

Real R(double d) {
  return Real::FromDouble(d);
}

// One unit in the last place of a Real of this magnitude.
long double UnitInLastPlace(long double magnitude) {
  // A Real has 24 significant bits, so the last one is worth 2^-23 of the leading one. For 1.0,
  // frexp gives 0.5 and exponent 1, and the unit is 2^-23.
  int exponent = 0;
  std::frexp(static_cast<double>(magnitude), &exponent);  // 2^(exponent-1) <= magnitude
  return std::ldexp(1.0L, exponent - 24);
}

TEST(Power, WholeAndSpecialExponents) {
  struct Case {
    const char* name;
    double x;
    double y;
    double expected;  // exact
  };
  // The results are exact, so no tolerance is needed. 2^-126 works because it is the reciprocal of
  // 2^126, which is still below the limit of 2^127.
  const Case cases[] = {
      {"ZeroToTheZeroIsOne", 0, 0, 1},
      {"AnythingToTheZeroIsOne", -7.5, 0, 1},
      {"ZeroToPositiveIsZero", 0, 3, 0},
      {"ZeroToPositiveFractionIsZero", 0, 0.5, 0},
      {"NegativeBaseOddPower", -2, 3, -8},
      {"NegativeBaseEvenPower", -2, 4, 16},
      {"NegativeBaseNegativePower", -2, -2, 0.25},
      {"WholeNegativePowerIsReciprocal", 2, -1, 0.5},
      {"TenSquared", 10, 2, 100},
      {"SmallestCommonFormReached", 2, -126, 0x1p-126},
      {"LargePowerOfOne", 1, 100000, 1},
      {"LargeOddPowerOfMinusOne", -1, 65537, -1},
      {"LargeEvenPowerOfMinusOne", -1, 65536, 1},
      {"LargeNegativeOddPowerOfMinusOne", -1, -65537, -1},
      {"LargePowerUnderflows", 0.5, 70000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real r = Power(R(c.x), R(c.y));
    EXPECT_EQ(r.ToDouble(), c.expected);
    // Minus zero compares equal to zero, so the check above would not notice a signed zero.
    EXPECT_FALSE(r.IsZero() && std::signbit(r.ToDouble()));
  }
}

TEST(Power, ErrorCases) {
  struct Case {
    const char* name;
    double x;
    double y;
    ErrorNumber error;
  };
  // From 2^24 on, neighbouring whole numbers share one Real, so odd and even can't be told apart
  // and a negative base is refused. 65537 is still exact, which is why -1 to that power has an
  // answer in the test above.
  const Case cases[] = {
      {"ZeroToNegativeDividesByZero", 0, -1, ErrorNumber::DivisionByZeroError},
      {"ZeroToNegativeFractionDividesByZero", 0, -0.5, ErrorNumber::DivisionByZeroError},
      {"NegativeBaseFractionalPower", -8, 1.0 / 3.0, ErrorNumber::IllegalFunctionCallError},
      {"NegativeBaseLargeFractionalPower", -1, 65536.5, ErrorNumber::IllegalFunctionCallError},
      {"NegativeBaseParityUnknowable", -1, 0x1p24, ErrorNumber::IllegalFunctionCallError},
      {"SquaringOverflows", 10, 40, ErrorNumber::OverflowError},
      // The squaring reaches 2^128 before the last product is taken.
      {"LastSquareOverflows", 2, -128, ErrorNumber::OverflowError},
      {"LargePowerOverflows", 2, 70000, ErrorNumber::OverflowError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedBy([&] { Power(R(c.x), R(c.y)); }), c.error) << c.name;
  }
  // (-8)^(1/3) with the third formed as a Real quotient, as a calculation would.
  EXPECT_EQ(RaisedBy([] { Power(Real(-8), Real(1) / Real(3)); }),
            ErrorNumber::IllegalFunctionCallError);
}

// The whole part of the exponent is formed by squaring from its lowest bit,
// one Real rounding per product: 360 has the bits 8, 32, 64 and 256.
TEST(Power, WholePowerBySquaringInOrder) {
  // 1.01 has no exact binary form, so the products below round and the order of multiplication
  // shows in the last bits.
  const Real x = R(1.01);
  const Real s1 = x;
  const Real s2 = s1 * s1;
  const Real s4 = s2 * s2;
  const Real s8 = s4 * s4;
  const Real s16 = s8 * s8;
  const Real s32 = s16 * s16;
  const Real s64 = s32 * s32;
  const Real s128 = s64 * s64;
  const Real s256 = s128 * s128;
  // The factors go in from the lowest bit up: 8 + 32 + 64 + 256 = 360.
  Real r = Real(1) * s8;
  r = r * s32;
  r = r * s64;
  r = r * s256;
  EXPECT_EQ(Power(x, Real(360)), r);
  // A negative exponent takes the reciprocal once, after the positive power is finished. Starting
  // from 1/x would bring in a different rounding.
  EXPECT_EQ(Power(x, Real(-360)), Real(1) / r);

  // Multiplying up one factor at a time rounds differently: the order matters.
  Real plain(1);
  for (int i = 0; i < 360; ++i) plain = plain * x;
  EXPECT_FALSE(plain == r);
}

// The whole power's float products against the same products checked one
// by one: equal to the bit, and raising alike, on seeded pairs of every kind
// a power meets: tape-like growth factors, any magnitude (overflow, and
// underflow to 0), results aimed at the edges of the common form, the rare
// form itself, and long exponents (up to beyond 2^16).
TEST(Power, WholePowerMatchesTheCheckedProducts) {
  struct Outcome {
    std::optional<ErrorNumber> error;
    double value = 0;
    bool rare = false;
    bool operator==(const Outcome&) const = default;
  };
  const auto outcome = [](auto power) {
    Outcome o;
    try {
      const Real r = power();
      o.value = r.ToDouble();
      o.rare = r.IsRareForm();
    } catch (const RaisedError& e) {
      o.error = e.number;
    }
    return o;
  };
  std::mt19937_64 random(20270101);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto pick = [&](uint32_t low, uint32_t high) {
    return static_cast<uint32_t>(std::uniform_int_distribution<uint32_t>(low, high)(random));
  };
  int rare_results = 0, raised = 0, zeros = 0;
  for (int i = 0; i < 2'000'000; ++i) {
    double x = 0;
    uint32_t n = pick(0, 2047);
    switch (i % 5) {
      case 0:  // 1 + rate / (100 x payments a year)
        x = 1 + uniform(0.0001, 30) / 100 / static_cast<double>(pick(1, 52));
        break;
      case 1:  // any magnitude, either sign
        x = std::ldexp(uniform(0.5, 1), static_cast<int>(pick(0, 80)) - 40);
        if (pick(0, 1) == 0) x = -x;
        break;
      case 2: {  // a result near 2^127, 2^-126, 2^-127 or 2^-128
        const int targets[] = {127, -126, -127, -128};
        n = pick(1, 2047);
        const double aim = targets[pick(0, 3)] + uniform(-2, 2) * 24 / 0x1p24;
        x = std::exp2(aim / n);
        if (pick(0, 3) == 0) x = -x;
        break;
      }
      case 3:  // the rare form, and its neighbours
        x = std::ldexp(uniform(0.5, 1), -static_cast<int>(pick(124, 128)));
        n = pick(0, 3);
        break;
      default:  // long exponents, some beyond 2^16
        x = 1 + uniform(-0.001, 0.001);
        n = pick(2048, 70000);
        break;
    }
    Real base;
    try {
      base = R(x);
    } catch (const RaisedError&) {
      continue;
    }
    const Outcome fast = outcome([&] { return WholePower(base, n); });
    const Outcome checked = outcome([&] { return WholePowerChecked(base, n); });
    ASSERT_EQ(fast, checked) << std::hexfloat << x << " ^ " << n;
    rare_results += checked.rare;
    raised += checked.error.has_value();
    zeros += !checked.error && checked.value == 0;
  }
  // Each kind of outcome came up often enough to matter.
  EXPECT_GT(rare_results, 1000);
  EXPECT_GT(raised, 1000);
  EXPECT_GT(zeros, 1000);
}

TEST(Power, FractionalExponentsGoThroughExpAndLn) {
  struct Case {
    double x;
    double y;
    long double expected;
  };
  // The reference for 1.0075 uses the float 1.0075f because Power sees the base after that same
  // rounding. The other bases are exact.
  const Case cases[] = {
      {2, 0.5, std::sqrt(2.0L)},
      {4, -2.5, 1.0L / 32},
      {1.0075, 12.5, std::pow(static_cast<long double>(1.0075f), 12.5L)},
      {10, -0.25, std::pow(10.0L, -0.25L)},
  };
  for (const Case& c : cases) {
    const Real r = Power(R(c.x), R(c.y));
    // x^n and x^f each within a bit or two; allow a few units in all.
    EXPECT_LE(std::fabs(r.ToDouble() - c.expected), 3 * UnitInLastPlace(c.expected))
        << c.x << " ^ " << c.y;
  }
}

TEST(Ln, DomainAndExactOne) {
  EXPECT_TRUE(Ln(Real(1)).IsZero());
  EXPECT_FALSE(std::signbit(Ln(Real(1)).ToDouble()));
  // The last value is a negative of very small size, which must be refused by its sign and not
  // taken for zero.
  for (double x : {0.0, -1.0, -0x1p-127}) {
    EXPECT_EQ(RaisedBy([&] { Ln(R(x)); }), ErrorNumber::IllegalFunctionCallError) << x;
  }
}

TEST(Ln, WithinLastBitOverWholeRange) {
  std::mt19937_64 rng(53);
  for (int i = 0; i < 20'000; ++i) {
    // -128 to 126 are the leading-bit positions a Real can have, so both very small and very large
    // arguments turn up. The fixed seed makes a failure repeatable.
    const int top = std::uniform_int_distribution<int>(-128, 126)(rng);
    // Setting bit 23 gives exactly 24 significant bits, and the shift by top - 23 puts the leading
    // one at 2^top. R then has nothing to round.
    const Real x = R(std::ldexp(static_cast<double>(0x800000u | (rng() & 0x7fffffu)), top - 23));
    // Ln(1) is 0, where a unit in the last place has no meaning; the exact test above covers it.
    if (x == Real(1)) continue;
    const long double exact = std::log(static_cast<long double>(x.ToDouble()));
    const long double error = std::fabs(Ln(x).ToDouble() - exact);
    // Perfect rounding errs by at most half a unit. The extra 0.0001 leaves room for near ties
    // decided the other way.
    ASSERT_LE(error, 0.5001L * UnitInLastPlace(std::fabs(exact))) << std::hexfloat << x.ToDouble();
  }
}

TEST(Exp, RangeEdges) {
  EXPECT_EQ(Exp(Real(0)), Real(1));
  EXPECT_EQ(Exp(R(-1000)), Real());
  EXPECT_EQ(Exp(R(-89.5)), Real()) << "e^-89.5 is below 2^-128";
  // e^-88.5 is about 2^-127.7, between the smallest Real, 2^-128, and the start of the common form
  // at 2^-126.
  EXPECT_TRUE(Exp(R(-88.5)).IsRareForm());
  EXPECT_GT(Exp(R(88)).ToDouble(), 1.6e38);
  // The limit of 2^127 is reached at about 88.03, so all four arguments lie beyond it.
  for (double x : {88.73, 89.0, 1000.0, 1e30}) {
    EXPECT_EQ(RaisedBy([&] { Exp(R(x)); }), ErrorNumber::OverflowError) << x;
  }
}

TEST(Exp, WithinLastBitOverWholeRange) {
  std::mt19937_64 rng(59);
  // The lower end stays above -88.72, the logarithm of 2^-128, so no result drops to zero. Results
  // in the rare form must meet the same bound, as they keep full precision.
  std::uniform_real_distribution<double> argument(-88.7, 88.0);
  for (int i = 0; i < 20'000; ++i) {
    const Real x = R(argument(rng));
    const long double exact = std::exp(static_cast<long double>(x.ToDouble()));
    const long double error = std::fabs(Exp(x).ToDouble() - exact);
    ASSERT_LE(error, 0.5001L * UnitInLastPlace(exact)) << std::hexfloat << x.ToDouble();
  }
}

TEST(WholeParts, FloorAndTruncateAreExactWithoutRangeLimit) {
  struct Case {
    double x;
    double floor;
    double truncate;
  };
  // 8388607.5 lies just below 2^23, the last place where a Real can hold a half. From 2^31 on, a
  // detour through a 32-bit integer would fail.
  const Case cases[] = {
      {2.7, 2, 2},
      {-2.5, -3, -2},
      {-2, -2, -2},
      {0.3, 0, 0},
      {-0.3, -1, 0},
      {0x1.8p-127, 0, 0},    // rare form
      {-0x1.8p-127, -1, 0},  // rare form
      {8388607.5, 8388607, 8388607},
      {-8388607.5, -8388608, -8388607},
      {0x1p31, 0x1p31, 0x1p31},
      {-0x1.fffffep30, -0x1.fffffep30, -0x1.fffffep30},
      {-3e9, -3e9, -3e9},
      {1e38, 1e38, 1e38},
  };
  for (const Case& c : cases) {
    const Real x = R(c.x);
    // The expected value goes through R as well, so 1e38 is compared after the same rounding.
    EXPECT_EQ(Floor(x), R(c.floor)) << c.x;
    EXPECT_EQ(Truncate(x), R(c.truncate)) << c.x;
    EXPECT_FALSE(std::signbit(Floor(x).ToDouble()) && Floor(x).IsZero()) << c.x;
    EXPECT_FALSE(std::signbit(Truncate(x).ToDouble()) && Truncate(x).IsZero()) << c.x;
  }
}

TEST(WholeParts, RoundToWholeHalvesAwayFromZero) {
  struct Case {
    double x;
    Whole expected;
  };
  // 0.49999997 catches the shortcut of adding 0.5 and cutting off: in 24 bits that sum rounds up
  // to 1.
  const Case cases[] = {
      {2.5, 3},        {-2.5, -3},       {0.5, 1},           {-0.4, 0},
      {0.49999997, 0}, {32767.4, 32767}, {-32768.4, -32768}, {0x1p-127, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToWhole(R(c.x)), c.expected) << c.x;
  // The range applies after rounding: 32767.4 gives 32767 and passes, while 32767.5 would give
  // 32768.
  for (double x : {32767.5, -32768.5, 1e10, -1e38}) {
    EXPECT_EQ(RaisedBy([&] { RoundToWhole(R(x)); }), ErrorNumber::OverflowError) << x;
  }
}

}  // namespace
}  // namespace debtrix
