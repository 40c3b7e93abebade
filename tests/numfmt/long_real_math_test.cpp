#include "numfmt/long_real_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>

// The reference: IEEE binary128 (113 bits) from the compiler's quad-precision
// library, 57 bits beyond LongReal. Declared here because not every compiler
// finds that library's header.
extern "C" {
__float128 expq(__float128);
__float128 logq(__float128);
__float128 powq(__float128, __float128);
}

namespace debtrix {

static std::string Describe(const LongReal& x) {
  char text[80];
  std::snprintf(text, sizeof text, "%s0x%014llxp%d (%.17g)", x.negative() ? "-" : "",
                static_cast<unsigned long long>(x.significand()), x.exponent(), x.ToDouble());
  return text;
}

// For the test's messages.
static void PrintTo(const LongReal& x, std::ostream* out) {
  *out << Describe(x);
}

namespace {

using Quad = __float128;
using U128 = unsigned __int128;

constexpr int kQuadBias = 16383;
constexpr int kQuadFractionBits = 112;

// The error the call raised, or nothing.
template <typename Call>
std::optional<ErrorNumber> RaisedBy(Call call) {
  try {
    call();
  } catch (const RaisedError& e) {
    return e.number;
  }
  return std::nullopt;
}

Quad PowerOfTwo(int e) {
  return std::bit_cast<Quad>(static_cast<U128>(e + kQuadBias) << kQuadFractionBits);
}

// Exact: 56 bits fit in 113.
Quad ToQuad(const LongReal& x) {
  if (x.IsZero()) return 0;
  const Quad magnitude = static_cast<Quad>(x.significand()) * PowerOfTwo(x.exponent());
  return x.negative() ? -magnitude : magnitude;
}

// The exponent of the top bit of a nonzero q.
int TopBit(Quad q) {
  const U128 bits = std::bit_cast<U128>(q);
  return static_cast<int>((bits >> kQuadFractionBits) & 0x7fff) - kQuadBias;
}

// q rounded once to the nearest LongReal (its range and OverflowError included).
LongReal Rounded(Quad q) {
  if (q == 0) return LongReal();
  const U128 bits = std::bit_cast<U128>(q);
  const U128 fraction = bits & ((U128{1} << kQuadFractionBits) - 1);
  return LongReal::FromParts((bits >> 127) != 0, (U128{1} << kQuadFractionBits) | fraction,
                             TopBit(q) - kQuadFractionBits);
}

// |got - exact| in units of LongReal's last place at exact's magnitude.
Quad UlpError(const LongReal& got, Quad exact) {
  const Quad difference = ToQuad(got) - exact;
  const Quad ulp = PowerOfTwo(TopBit(exact) - (LongReal::kSignificandBits - 1));
  const Quad error = difference / ulp;
  return error < 0 ? -error : error;
}

LongReal Ratio(int64_t num, int64_t den) {
  return LongReal::FromInt(num) / LongReal::FromInt(den);
}

// A LongReal with a random 56-bit significand whose top bit is 2^top.
LongReal RandomWithTopBit(std::mt19937_64& rng, int top, bool negative = false) {
  constexpr uint64_t kTop = uint64_t{1} << 55;
  return LongReal::FromParts(negative, kTop | (rng() & (kTop - 1)), top - 55);
}

// Holds one function against the reference over many arguments: every result
// must be the reference rounded to nearest (so within half a unit in the last
// place), or the same error. Keeps the largest error seen.
class Accuracy {
 public:
  explicit Accuracy(const char* name) : name_(name) {}
  ~Accuracy() {
    std::printf(
        "[ measured ] %s: %d cases, largest error %.15f ulp (0.5 - %.2g), %d not correctly "
        "rounded\n",
        name_, cases_, static_cast<double>(largest_), static_cast<double>(0.5 - largest_),
        misrounded_);
  }

  template <typename Function>
  void Check(Function f, const LongReal& x, Quad exact) {
    ++cases_;
    const std::optional<ErrorNumber> expected_error = RaisedBy([&] { Rounded(exact); });
    std::optional<ErrorNumber> error;
    LongReal got;
    try {
      got = f(x);
    } catch (const RaisedError& e) {
      error = e.number;
    }
    ASSERT_EQ(error, expected_error) << name_ << " of " << Describe(x);
    if (error) return;
    const LongReal expected = Rounded(exact);
    if (expected.IsZero() || got.IsZero()) {
      ASSERT_EQ(got, expected) << name_ << " of " << Describe(x);
      return;
    }
    const Quad ulps = UlpError(got, exact);
    largest_ = std::max(largest_, ulps);
    if (!(got == expected)) ++misrounded_;
    ASSERT_LT(static_cast<double>(ulps), 0.5 + 1e-9)
        << name_ << " of " << Describe(x) << " gave " << Describe(got) << ", not "
        << Describe(expected);
  }
  int misrounded() const { return misrounded_; }

 private:
  const char* name_;
  int cases_ = 0;
  int misrounded_ = 0;
  Quad largest_ = 0;
};

LongReal CallLn(const LongReal& x) {
  return Ln(x);
}
LongReal CallExp(const LongReal& x) {
  return Exp(x);
}

TEST(LongLn, CorrectlyRoundedOverWholeRange) {
  std::mt19937_64 rng(61);
  Accuracy accuracy("Ln, 2^-128 .. 2^127");
  for (int i = 0; i < 60'000 && !HasFatalFailure(); ++i) {
    const LongReal x = RandomWithTopBit(rng, std::uniform_int_distribution<int>(-128, 126)(rng));
    if (x == LongReal(1)) continue;
    accuracy.Check(CallLn, x, logq(ToQuad(x)));
  }
  EXPECT_EQ(accuracy.misrounded(), 0);
}

// Close to 1 the logarithm is tiny; it must keep full relative precision from
// either side, down to the neighbours of 1.
TEST(LongLn, CorrectlyRoundedNearOne) {
  std::mt19937_64 rng(67);
  Accuracy accuracy("Ln, 1 - 2^-6 .. 1 + 2^-5");
  constexpr uint64_t kOne = uint64_t{1} << 55;
  for (uint64_t step = 1; step <= 64; ++step) {
    for (const LongReal& x : {LongReal::FromParts(false, kOne + step, -55),
                              LongReal::FromParts(false, 2 * kOne - step, -56)}) {
      accuracy.Check(CallLn, x, logq(ToQuad(x)));
    }
  }
  for (int i = 0; i < 40'000 && !HasFatalFailure(); ++i) {
    // 1 + d or 1 - d with d a random 56-bit figure between 2^-56 and 2^-6.
    const int top = std::uniform_int_distribution<int>(-56, -6)(rng);
    const LongReal d = RandomWithTopBit(rng, top);
    const LongReal x = (rng() & 1) != 0 ? LongReal(1) + d : LongReal(1) - d;
    if (x == LongReal(1)) continue;
    accuracy.Check(CallLn, x, logq(ToQuad(x)));
  }
  EXPECT_EQ(accuracy.misrounded(), 0);
}

// The edges of the table's intervals and of the binades, where the reduction
// changes its multiplier.
TEST(LongLn, CorrectlyRoundedAtIntervalEdges) {
  Accuracy accuracy("Ln, interval edges");
  for (int top : {-127, -1, 0, 1, 125}) {
    for (uint64_t interval = 0; interval <= 64; ++interval) {
      const uint64_t edge = (uint64_t{64} + interval) << 49;  // m = 1 + interval / 64
      for (int64_t offset : {-1, 0, 1}) {
        const uint64_t significand = edge + static_cast<uint64_t>(offset);
        const LongReal x = LongReal::FromParts(false, significand, top - 55);
        if (x == LongReal(1)) continue;
        accuracy.Check(CallLn, x, logq(ToQuad(x)));
      }
    }
  }
  EXPECT_EQ(accuracy.misrounded(), 0);
}

TEST(LongLn, DomainAndExactOne) {
  EXPECT_TRUE(Ln(LongReal(1)).IsZero());
  EXPECT_FALSE(Ln(LongReal(1)).negative());
  const LongReal smallest = LongReal::FromParts(true, 1, -128);
  for (const LongReal& x : {LongReal(), LongReal(-1), smallest}) {
    EXPECT_EQ(RaisedBy([&] { Ln(x); }), ErrorNumber::IllegalFunctionCallError) << Describe(x);
  }
}

TEST(LongExp, CorrectlyRoundedOverWholeRange) {
  std::mt19937_64 rng(71);
  Accuracy accuracy("Exp, -90 .. 89");
  for (int i = 0; i < 60'000 && !HasFatalFailure(); ++i) {
    // Uniform in [-90, 89] with all 56 bits random.
    const LongReal coarse =
        Ratio(static_cast<int64_t>(rng() % 179'000'000) - 90'000'000, 1'000'000);
    const LongReal x = coarse + RandomWithTopBit(rng, -21);
    accuracy.Check(CallExp, x, expq(ToQuad(x)));
  }
  EXPECT_EQ(accuracy.misrounded(), 0);
}

// Around ln 2^127 results overflow, around ln 2^-128 they vanish; between,
// they must still round correctly.
TEST(LongExp, RangeEdges) {
  std::mt19937_64 rng(73);
  Accuracy accuracy("Exp, near overflow and underflow");
  for (int i = 0; i < 20'000 && !HasFatalFailure(); ++i) {
    const LongReal jitter = RandomWithTopBit(rng, -8, (rng() & 1) != 0);
    const LongReal x = (rng() & 1) != 0 ? Ratio(8803, 100) + jitter : Ratio(-8872, 100) + jitter;
    accuracy.Check(CallExp, x, expq(ToQuad(x)));
  }
  EXPECT_EQ(accuracy.misrounded(), 0);
  EXPECT_EQ(Exp(LongReal(0)), LongReal(1));
  EXPECT_EQ(Exp(LongReal(-1000)), LongReal());
  EXPECT_EQ(Exp(Ratio(-895, 10)), LongReal()) << "e^-89.5 is below 2^-128";
  for (const LongReal& x : {Ratio(8803, 100), LongReal(89), LongReal(1000), LongReal(1 << 30)}) {
    EXPECT_EQ(RaisedBy([&] { Exp(x); }), ErrorNumber::OverflowError) << Describe(x);
  }
}

// Tiny arguments: e^x is 1 + x, which rounds to 1 or a neighbour of 1.
TEST(LongExp, CorrectlyRoundedForTinyArguments) {
  std::mt19937_64 rng(79);
  Accuracy accuracy("Exp, 2^-128 .. 2^-1 either sign");
  for (int i = 0; i < 20'000 && !HasFatalFailure(); ++i) {
    const int top = std::uniform_int_distribution<int>(-128, -2)(rng);
    const LongReal x = RandomWithTopBit(rng, top, (rng() & 1) != 0);
    accuracy.Check(CallExp, x, expq(ToQuad(x)));
  }
  EXPECT_EQ(accuracy.misrounded(), 0);
}

// A loan's growth factor: ln(1 + i) for rates i of 0.001 % to 2 % a period,
// and e^(n ln(1 + i)) for terms up to 480 periods, either sign.
TEST(LongLnAndExp, CorrectlyRoundedForLoanFigures) {
  std::mt19937_64 rng(83);
  Accuracy ln_accuracy("Ln of 1 + i, i in 1e-5 .. 0.02");
  Accuracy exp_accuracy("Exp of +-n ln(1 + i), n up to 480");
  for (int i = 0; i < 30'000 && !HasFatalFailure(); ++i) {
    const LongReal rate = Ratio(static_cast<int64_t>(100 + rng() % 199'901), 10'000'000);
    const LongReal growth = LongReal(1) + rate;
    ln_accuracy.Check(CallLn, growth, logq(ToQuad(growth)));
    const int n = 1 + static_cast<int>(rng() % 480);
    const LongReal x = LongReal((rng() & 1) != 0 ? n : -n) * Ln(growth);
    exp_accuracy.Check(CallExp, x, expq(ToQuad(x)));
  }
  EXPECT_EQ(ln_accuracy.misrounded(), 0);
  EXPECT_EQ(exp_accuracy.misrounded(), 0);
}

// Arguments whose exact results lie a hair beyond a halfway point between two
// LongReals, worked out by hand from the series; a result good to only 56 or
// 57 bits would round them the wrong way.
TEST(LongLnAndExp, ResultsJustBeyondHalfwayRoundCorrectly) {
  constexpr uint64_t kOne = uint64_t{1} << 55;
  struct Case {
    const char* name;
    LongReal (*function)(LongReal);
    LongReal x;
    LongReal expected;
  };
  const Case cases[] = {
      // ln(1 - 2^-55) = -(2^-55 + 2^-111 + 2^-166 / 3 + ...): the halfway point
      // between 2^-55 and 2^-55 + 2^-110 in size, passed by 2^-56.6 units.
      {"LnJustBelowOne", Ln, LongReal::FromParts(false, 2 * kOne - 2, -56),
       LongReal::FromParts(true, kOne + 1, -110)},
      // ln(1 + 2^-54) = 2^-54 - 2^-109 + 2^-162 / 3 - ...: a hair above the LongReal
      // 2^-54 - 2^-109, far from halfway: exact rounding keeps it.
      {"LnJustAboveOne", Ln, LongReal::FromParts(false, kOne + 2, -55),
       LongReal::FromParts(false, 2 * kOne - 2, -110)},
      // e^(2^-56) = 1 + 2^-56 + 2^-113 + ...: halfway between 1 and 1 + 2^-55,
      // passed by 2^-58 units: up.
      {"ExpJustAboveZero", Exp, LongReal::FromParts(false, 1, -56),
       LongReal::FromParts(false, kOne + 1, -55)},
      // e^(-2^-57) = 1 - 2^-57 + 2^-115 - ...: halfway between 1 - 2^-56 and 1,
      // passed by 2^-59 units toward 1.
      {"ExpJustBelowZero", Exp, LongReal::FromParts(true, 1, -57), LongReal(1)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.function(c.x), c.expected) << c.name;
}

TEST(LongPower, WholeAndSpecialExponents) {
  struct Case {
    const char* name;
    LongReal x;
    LongReal y;
    LongReal expected;  // exact
  };
  const Case cases[] = {
      {"ZeroToTheZeroIsOne", 0, 0, 1},
      {"AnythingToTheZeroIsOne", Ratio(-15, 2), 0, 1},
      {"ZeroToPositiveIsZero", 0, 3, 0},
      {"ZeroToPositiveFractionIsZero", 0, Ratio(1, 2), 0},
      {"NegativeBaseOddPower", -2, 3, -8},
      {"NegativeBaseEvenPower", -2, 4, 16},
      {"NegativeBaseNegativePower", -2, -2, Ratio(1, 4)},
      {"WholeNegativePowerIsReciprocal", 2, -1, Ratio(1, 2)},
      {"TenSquared", 10, 2, 100},
      {"SmallestBySquaring", 2, -126, LongReal::FromParts(false, 1, -126)},
      {"SeventeenDigits", 3, 35, LongReal::FromInt(50'031'545'098'999'707)},
      {"LargePowerOfOne", 1, 100000, 1},
      {"LargeOddPowerOfMinusOne", -1, 65537, -1},
      {"LargeEvenPowerOfMinusOne", -1, 65536, 1},
      {"LargeNegativeOddPowerOfMinusOne", -1, -65537, -1},
      {"LargePowerUnderflows", Ratio(1, 2), 70000, 0},
  };
  for (const Case& c : cases) {
    const LongReal r = Power(c.x, c.y);
    EXPECT_EQ(r, c.expected) << c.name << ": " << Describe(r);
  }
}

TEST(LongPower, ErrorCases) {
  struct Case {
    const char* name;
    LongReal x;
    LongReal y;
    ErrorNumber error;
  };
  const Case cases[] = {
      {"ZeroToNegativeDividesByZero", 0, -1, ErrorNumber::DivisionByZeroError},
      {"ZeroToNegativeFractionDividesByZero", 0, Ratio(-1, 2), ErrorNumber::DivisionByZeroError},
      {"NegativeBaseFractionalPower", -8, Ratio(1, 3), ErrorNumber::IllegalFunctionCallError},
      {"NegativeBaseLargeFractionalPower", -1, Ratio(131073, 2),
       ErrorNumber::IllegalFunctionCallError},
      {"NegativeBaseParityLimit", -1, 1 << 24, ErrorNumber::IllegalFunctionCallError},
      {"NegativeBaseParityLimitOdd", -1, (1 << 24) + 1, ErrorNumber::IllegalFunctionCallError},
      {"SquaringOverflows", 10, 40, ErrorNumber::OverflowError},
      // The squaring reaches 2^128 before the last product is taken.
      {"LastSquareOverflows", 2, -128, ErrorNumber::OverflowError},
      {"LargePowerOverflows", 2, 70000, ErrorNumber::OverflowError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedBy([&] { Power(c.x, c.y); }), c.error) << c.name;
  }
}

// The whole part of the exponent is formed by squaring from its lowest bit,
// one LongReal rounding per product: 360 has the bits 8, 32, 64 and 256.
TEST(LongPower, WholePowerBySquaringInOrder) {
  const LongReal x = Ratio(101, 100);
  const LongReal s1 = x;
  const LongReal s2 = s1 * s1;
  const LongReal s4 = s2 * s2;
  const LongReal s8 = s4 * s4;
  const LongReal s16 = s8 * s8;
  const LongReal s32 = s16 * s16;
  const LongReal s64 = s32 * s32;
  const LongReal s128 = s64 * s64;
  const LongReal s256 = s128 * s128;
  LongReal r = LongReal(1) * s8;
  r = r * s32;
  r = r * s64;
  r = r * s256;
  EXPECT_EQ(Power(x, LongReal(360)), r);
  EXPECT_EQ(Power(x, LongReal(-360)), LongReal(1) / r);

  // Multiplying up one factor at a time rounds differently: the order matters.
  LongReal plain(1);
  for (int i = 0; i < 360; ++i) plain = plain * x;
  EXPECT_FALSE(plain == r);
  // And the squarings stay close to the exact power: 8 bits of 56 at most.
  EXPECT_LT(static_cast<double>(UlpError(r, powq(ToQuad(x), 360))), 256);
}

// Whole powers the long way: 1 times each square whose bit is set, the
// fraction split off and its power of 1 applied. Power skips those exact
// steps; the result, or the error, must be the same.
std::optional<LongReal> WholePowerEveryStep(const LongReal& x, int n) {
  try {
    uint32_t bits = static_cast<uint32_t>(n < 0 ? -n : n);
    LongReal result(1);
    LongReal square = x;
    while (bits != 0) {
      if ((bits & 1) != 0) result = result * square;
      bits >>= 1;
      if (bits != 0) square = square * square;
    }
    const LongReal one(1);
    return n < 0 ? one / result : result * one;
  } catch (const RaisedError&) {
    return std::nullopt;
  }
}

TEST(LongPower, WholeExponentsMatchEveryStepOnSeededBases) {
  std::mt19937_64 rng(360);
  int failures = 0;
  for (int i = 0; i < 200'000 && failures < 10; ++i) {
    // Bases near 1 (rates a period) and anywhere in range, some powers
    // reaching overflow or underflow to zero.
    const uint64_t significand = (rng() >> 8) | (uint64_t{1} << 55);
    const int exponent = (rng() & 1) != 0 ? -55 : std::uniform_int_distribution<int>(-70, -40)(rng);
    const LongReal x = LongReal::FromParts((rng() & 7) == 0, significand, exponent);
    // Mostly the terms of loans, and the ends of the whole-power range.
    static constexpr int kEdges[] = {0, 1, -1, 2, 32767, 32768, -32768, 65535, -65535};
    const int n = (i & 15) == 0 ? kEdges[rng() % std::size(kEdges)]
                                : std::uniform_int_distribution<int>(-3000, 3000)(rng);
    std::optional<LongReal> fast;
    try {
      fast = Power(x, LongReal(n));
    } catch (const RaisedError&) {
    }
    const std::optional<LongReal> expected = WholePowerEveryStep(x, n);
    if (fast != expected) {
      ++failures;
      ADD_FAILURE() << Describe(x) << " ^ " << n << ": " << (fast ? Describe(*fast) : "error")
                    << ", every step " << (expected ? Describe(*expected) : "error");
    }
  }
}

TEST(LongPower, FractionalExponentsGoThroughExpAndLn) {
  struct Case {
    LongReal x;
    LongReal y;
  };
  const Case cases[] = {
      {2, Ratio(1, 2)},
      {4, Ratio(-5, 2)},
      {Ratio(10075, 10000), Ratio(25, 2)},
      {10, Ratio(-1, 4)},
      {Ratio(1005, 1000), Ratio(-1, 12)},
      {Ratio(10001, 10000), Ratio(140001, 2)},  // from 65536 on: e^(y ln x) alone
  };
  for (const Case& c : cases) {
    const LongReal r = Power(c.x, c.y);
    // x^n and x^f each within a unit or two; allow a few in all.
    EXPECT_LT(static_cast<double>(UlpError(r, powq(ToQuad(c.x), ToQuad(c.y)))), 3)
        << Describe(c.x) << " ^ " << Describe(c.y);
  }
  // Whole exponents from 65536 on take e^(y ln x) too, not the squarings.
  for (const int n : {65536, -65536, 65537, 131071, -131071}) {
    const LongReal x = Ratio(10001, 10000);
    EXPECT_EQ(Power(x, LongReal(n)), Exp(LongReal(n) * Ln(x))) << n;
  }
}

TEST(LongWholeParts, FloorAndTruncateAreExactWithoutRangeLimit) {
  const LongReal kHalf = Ratio(1, 2);
  const LongReal kTwoTo54 = LongReal::FromParts(false, 1, 54);
  struct Case {
    LongReal x;
    LongReal floor;
    LongReal truncate;
  };
  const Case cases[] = {
      {Ratio(27, 10), 2, 2},
      {Ratio(-5, 2), -3, -2},
      {-2, -2, -2},
      {Ratio(3, 10), 0, 0},
      {Ratio(-3, 10), -1, 0},
      {LongReal::FromParts(false, 3, -129), 0, 0},
      {LongReal::FromParts(true, 3, -129), -1, 0},
      // 2^54 + 1/2 and 2^55 - 1/2 still hold a half; 2^56 - 1 is whole.
      {kTwoTo54 + kHalf, kTwoTo54, kTwoTo54},
      {-(kTwoTo54 + kHalf), -(kTwoTo54 + LongReal(1)), -kTwoTo54},
      {LongReal::FromParts(true, (uint64_t{1} << 56) - 1, -1),
       LongReal::FromInt(-(int64_t{1} << 55)), LongReal::FromInt(-(int64_t{1} << 55) + 1)},
      {LongReal::FromInt((int64_t{1} << 56) - 1), LongReal::FromInt((int64_t{1} << 56) - 1),
       LongReal::FromInt((int64_t{1} << 56) - 1)},
      {Ratio(-3'000'000'000'000, 1), Ratio(-3'000'000'000'000, 1), Ratio(-3'000'000'000'000, 1)},
      {LongReal::FromParts(false, 1, 126), LongReal::FromParts(false, 1, 126),
       LongReal::FromParts(false, 1, 126)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Floor(c.x), c.floor) << Describe(c.x);
    EXPECT_EQ(Truncate(c.x), c.truncate) << Describe(c.x);
    EXPECT_FALSE(Floor(c.x).IsZero() && Floor(c.x).negative()) << Describe(c.x);
    EXPECT_FALSE(Truncate(c.x).IsZero() && Truncate(c.x).negative()) << Describe(c.x);
  }
}

TEST(LongWholeParts, RoundToWholeHalvesAwayFromZero) {
  // Just below a half: 1/2 less one unit in the last place, alone and after 32767.
  const LongReal below_half = LongReal::FromParts(false, (uint64_t{1} << 56) - 1, -57);
  const LongReal just_below_top =
      LongReal::FromParts(false, (uint64_t{32767} << 41) + (uint64_t{1} << 40) - 1, -41);
  struct Case {
    LongReal x;
    Whole expected;
  };
  const Case cases[] = {
      {Ratio(5, 2), 3},
      {Ratio(-5, 2), -3},
      {Ratio(1, 2), 1},
      {Ratio(-2, 5), 0},
      {below_half, 0},
      {-below_half, 0},
      {just_below_top, 32767},
      {Ratio(-327684, 10), -32768},
      {LongReal::FromParts(false, 1, -128), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToWhole(c.x), c.expected) << Describe(c.x);
  for (const LongReal& x :
       {Ratio(65535, 2), Ratio(-65537, 2), LongReal(65536), LongReal::FromInt(10'000'000'000),
        -LongReal::FromParts(false, 1, 126)}) {
    EXPECT_EQ(RaisedBy([&] { RoundToWhole(x); }), ErrorNumber::OverflowError) << Describe(x);
  }
}

// One text of a calculation for both arithmetics: the monthly payment on
// 100,000 at 8 % over 30 years, and the same rounded to the cent, halves up.
template <typename Number>
Number MonthlyPayment() {
  const Number i = Number(8) / Number(1200);
  return Number(100000) * i / (Number(1) - Power(Number(1) + i, Number(-360)));
}
template <typename Number>
Number ToCents(Number x) {
  return Floor(x * Number(100) + Number(1) / Number(2)) / Number(100);
}

TEST(LongRealMath, SameCalculationTextServesBothArithmetics) {
  EXPECT_EQ(ToCents(MonthlyPayment<Real>()), Real::FromDouble(733.76));
  EXPECT_EQ(ToCents(MonthlyPayment<LongReal>()), Ratio(73376, 100));
  // Unrounded, 733.76457387937...: the 24-bit figure is off in its sixth
  // decimal, the 56-bit one only in its last few bits (from the squarings).
  const Quad i = static_cast<Quad>(8) / 1200;
  const Quad exact = 100000 * i / (1 - powq(1 + i, -360));
  EXPECT_GT(std::abs(MonthlyPayment<Real>().ToDouble() - static_cast<double>(exact)), 1e-5);
  EXPECT_LT(static_cast<double>(UlpError(MonthlyPayment<LongReal>(), exact)), 512);
  EXPECT_EQ(RoundToWhole(Ln(LongReal(3)) / Ln(Ratio(101, 100))), 110);  // 1.01^110.4 = 3
}

}  // namespace
}  // namespace debtrix
