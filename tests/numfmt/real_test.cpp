/*
 * Checks Real arithmetic, conversion and ordering against independent results. In the range shared
 * with IEEE single, random operands are compared bit for bit with float operations. Near the ends
 * of the range, where the two formats differ, MatchesReference compares with an exactly rounded
 * result that also says whether overflow is due. Hand-made cases then fix single rounding
 * decisions, zeros without a sign, and the change between the common form and the rare form used
 * for nonzero sizes below 2^-126.
 */
#include "numfmt/real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "support/exact_operations.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

using testing::ExactResult;
using testing::ExactRounding;
using testing::Op;
using testing::RoundExactly;
using testing::Wide;

// A Real given by its bits, the significand exactly 24 bits wide.
using Parts = testing::BitParts<24>;
using testing::Reference;

// A 24-bit significand fits a double exactly, so the conversion adds no rounding as long as the
// leading bit lies between 2^-128 and 2^126. Callers keep their operands inside those limits.
Real ToReal(const Parts& p) {
  return Real::FromDouble(p.Value());
}

Parts RandomParts(std::mt19937_64& rng, int top_bit_low, int top_bit_high) {
  return testing::RandomBitParts<24>(rng, top_bit_low, top_bit_high);
}

std::string Describe(Op op, Parts a, Parts b) {
  char text[160];
  // The %a format writes the operands in exact hexadecimal, so a failing pair can be copied as it
  // stands into the table of hand-made cases.
  std::snprintf(text, sizeof text, "%a %s %a", a.Value(), OpName(op), b.Value());
  return text;
}

// Checks one operation against the exact reference; returns false on a mismatch.
bool MatchesReference(Op op, Parts a, Parts b) {
  const ExactRounding expected = Reference(op, a, b);
  const std::string what = Describe(op, a, b);
  // When overflow is due, a returned value is a failure, and so is a raised error with another
  // number.
  if (expected.overflow) {
    try {
      const Real r = Apply(op, ToReal(a), ToReal(b));
      ADD_FAILURE() << what << " gave " << r.ToDouble() << ", expected OverflowError";
      return false;
    } catch (const RaisedError& e) {
      if (e.number == ErrorNumber::OverflowError) return true;
      ADD_FAILURE() << what << " raised " << static_cast<int>(e.number);
      return false;
    }
  }
  const Real r = Apply(op, ToReal(a), ToReal(b));
  const double value = expected.Value();
  // The form is part of the result: a nonzero value below 2^-126 must report the rare form, and
  // zero must not.
  const bool rare = value != 0.0 && std::fabs(value) < 0x1p-126;
  // The sign of zero is tested separately because -0.0 and 0.0 compare equal.
  if (r.ToDouble() != value || r.IsRareForm() != rare ||
      (r.IsZero() && std::signbit(r.ToDouble()))) {
    ADD_FAILURE() << what << " gave " << std::hexfloat << r.ToDouble()
                  << (r.IsRareForm() ? " (rare)" : "") << ", expected " << value;
    return false;
  }
  return true;
}

// The exponent must lie between -126 and 127 for the result to be a normal float. It is drawn
// evenly, so small and large sizes are equally likely, which an even draw over values would not
// give.
float RandomNormalFloat(std::mt19937_64& rng, int exponent_low, int exponent_high) {
  const int exponent = std::uniform_int_distribution<int>(exponent_low, exponent_high)(rng);
  // The bits are put together as sign, exponent plus 127, and 23 fraction bits. Exponent -126
  // gives a field of 1, the lowest that is not denormal.
  const uint32_t bits = (static_cast<uint32_t>(rng() & 1) << 31) |
                        (static_cast<uint32_t>(exponent + 127) << 23) |
                        static_cast<uint32_t>(rng() & 0x7fffffu);
  return std::bit_cast<float>(bits);
}

// Wherever both operands and the result lie in IEEE single's normal range
// (below 2^127, where a Real ends), a Real operation is the binary32 one.
TEST(RealArithmetic, MatchesBinary32BitForBitInNormalRange) {
  constexpr int kPairsPerOp = 250'000;
  std::mt19937_64 rng(20240611);
  for (Op op : {Op::kAdd, Op::kSubtract, Op::kMultiply, Op::kDivide}) {
    int compared = 0;
    int mismatches = 0;
    // Ten mismatches end the loop, so a broken operation doesn't flood the log with 250,000
    // messages.
    for (int i = 0; i < kPairsPerOp && mismatches < 10; ++i) {
      const float a = RandomNormalFloat(rng, -126, 126);
      const int ea = std::ilogb(a);
      // The exponent of b is limited by that of a, so that few pairs are wasted on results outside
      // the range.
      int low = -126;
      int high = 126;
      if (op == Op::kAdd || op == Op::kSubtract) {
        // Beyond a gap of about 25 bits the smaller operand no longer changes the sum. A limit of
        // 30 keeps most pairs interacting and still includes some that don't.
        low = std::max(low, ea - 30);
        high = std::min(high, ea + 30);
      } else if (op == Op::kMultiply) {
        // The exponents of a product add up, so their sum is held between -127 and 127. With ea =
        // 100, b gets exponents from -126 to 27.
        low = std::max(low, -127 - ea);
        high = std::min(high, 127 - ea);
      } else {
        // For a quotient the exponents are subtracted: with ea = 100, b gets exponents from -27 to
        // 126.
        low = std::max(low, ea - 127);
        high = std::min(high, ea + 127);
      }
      const float b = RandomNormalFloat(rng, low, high);
      const float expected = Apply(op, a, b);
      const uint32_t magnitude = std::bit_cast<uint32_t>(expected) & 0x7fffffffu;
      // With the sign masked off, the bits order like the sizes. 0x00800000 is 2^-126 itself,
      // skipped along with the denormals because single may reach it by rounding on its coarser
      // grid, where a Real stays just below. 0x7f000000 is 2^127, where a Real overflows.
      if (magnitude <= 0x00800000u || magnitude >= 0x7f000000u) continue;
      ++compared;
      const Real r = Apply(op, Real::FromDouble(a), Real::FromDouble(b));
      const float got = static_cast<float>(r.ToDouble());
      // Comparing bits rather than values also catches a wrong sign on zero.
      if (r.IsRareForm() || std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(expected)) {
        ++mismatches;
        ADD_FAILURE() << std::hexfloat << a << ' ' << OpName(op) << ' ' << b << " gave " << got
                      << ", binary32 gives " << expected;
      }
    }
    EXPECT_EQ(mismatches, 0) << OpName(op);
    // Guards the test itself: if the filter dropped too much, the absence of mismatches would
    // prove little. At least 225,001 pairs must have been compared.
    EXPECT_GT(compared, kPairsPerOp * 9 / 10) << OpName(op) << ": too few pairs in range";
  }
}

// Operands whose result lands on a range edge, where IEEE single and Real part
// ways: single's denormals versus Real's full precision down to 2^-128, the
// step to 0 below 2^-128, and overflow at 2^127 where single goes on.
struct EdgeRegion {
  const char* name;
  int result_top_low;  // where the result's leading bit is aimed
  int result_top_high;
};

// The aims go past both ends on purpose: -131 lies below the smallest Real, 2^-128, and 128 lies
// above the largest, so underflow and overflow are both exercised.
constexpr EdgeRegion kEdgeRegions[] = {
    {"BelowSmallest", -131, -127},
    {"AroundCommonFormStart", -128, -124},
    {"AroundLargest", 124, 128},
};

constexpr int kCasesPerRegionAndOp = 20'000;

Parts PartsWithTopBit(std::mt19937_64& rng, int top_bit) {
  return testing::RandomBitPartsWithTopBit<24>(rng, top_bit);
}

TEST(RealArithmetic, ProductsAndQuotientsAtRangeEdgesRoundExactly) {
  std::mt19937_64 rng(7);
  for (const EdgeRegion& region : kEdgeRegions) {
    SCOPED_TRACE(region.name);
    int failures = 0;
    for (int i = 0; i < kCasesPerRegionAndOp && failures < 10; ++i) {
      const int target =
          std::uniform_int_distribution<int>(region.result_top_low, region.result_top_high)(rng);
      // Product: top bit ta + tb or one more.
      const int ta = std::uniform_int_distribution<int>(std::max(-128, target - 126),
                                                        std::min(126, target + 128))(rng);
      const Parts a = PartsWithTopBit(rng, ta);
      // The limits on ta keep this operand within a Real's range too. For a target of 128, ta runs
      // from 2 to 126, and the second leading bit from 126 down to 2.
      const Parts b = PartsWithTopBit(rng, target - a.TopBit());
      if (!MatchesReference(Op::kMultiply, a, b)) ++failures;
      // Quotient: top bit ta - tb or one less.
      const int tb = std::uniform_int_distribution<int>(std::max(-128, -126 - target),
                                                        std::min(126, 126 - target))(rng);
      const Parts divisor = PartsWithTopBit(rng, tb);
      // The dividend is placed from the divisor, so the quotient lands on the target or one bit
      // below. For a target of 128, tb runs from -128 to -2 and the dividend's leading bit from 0
      // to 126.
      const Parts dividend = PartsWithTopBit(rng, target + divisor.TopBit());
      if (!MatchesReference(Op::kDivide, dividend, divisor)) ++failures;
    }
  }
}

TEST(RealArithmetic, SumsAndDifferencesAtRangeEdgesRoundExactly) {
  std::mt19937_64 rng(11);
  for (const EdgeRegion& region : kEdgeRegions) {
    SCOPED_TRACE(region.name);
    int failures = 0;
    for (int i = 0; i < kCasesPerRegionAndOp && failures < 10; ++i) {
      const Op op = (i & 1) != 0 ? Op::kAdd : Op::kSubtract;
      // Operands in the region itself.
      const Parts a = RandomParts(rng, std::max(-128, region.result_top_low),
                                  std::min(126, region.result_top_high));
      // Regions reach past what a Real can hold, so operands are clamped to -128 and 126; only
      // results may leave the range.
      const Parts b = RandomParts(rng, std::max(-128, region.result_top_low),
                                  std::min(126, region.result_top_high));
      if (!MatchesReference(op, a, b)) ++failures;
      // Cancellation: same exponent, significands differing only in the low
      // bits, so the result falls far below the operands.
      Parts c = RandomParts(rng, std::max(-128, region.result_top_low),
                            std::min(126, region.result_top_low + 30));
      Parts d = c;
      // With a random sign, both addition and subtraction meet pairs that cancel and pairs that
      // add up.
      d.negative = (rng() & 1) != 0;
      const int low_bits = std::uniform_int_distribution<int>(1, 23)(rng);
      // At most bits 0 to 22 change, so bit 23 stays set and the significand keeps its 24 bits.
      // With low_bits = 3 the mask is 7. The random bits may all be zero, which leaves equal sizes
      // and tests complete cancellation.
      d.significand ^= static_cast<uint32_t>(rng()) & ((1u << low_bits) - 1);
      if (!MatchesReference(op, c, d)) ++failures;
    }
  }
}

TEST(RealArithmetic, RareFormOperandsRoundExactly) {
  std::mt19937_64 rng(13);
  int failures = 0;
  for (int i = 0; i < kCasesPerRegionAndOp && failures < 10; ++i) {
    const Parts rare = RandomParts(rng, -128, -127);
    const Parts other = RandomParts(rng, -128, -100);
    // This range moves a rare operand far in both directions: a product can climb back into the
    // common form, and a quotient can underflow or overflow depending on which operand divides.
    const Parts scale = RandomParts(rng, -20, 60);
    for (Op op : {Op::kAdd, Op::kSubtract}) {
      if (!MatchesReference(op, rare, other)) ++failures;
      if (!MatchesReference(op, other, rare)) ++failures;
    }
    for (Op op : {Op::kMultiply, Op::kDivide}) {
      if (!MatchesReference(op, rare, scale)) ++failures;
      if (!MatchesReference(op, scale, rare)) ++failures;
      // Two tiny operands give a product that underflows, but their quotient can be of ordinary
      // size.
      if (!MatchesReference(op, rare, other)) ++failures;
    }
  }
}

// Worked cases at the edges, each built from exact bits.
TEST(RealArithmetic, EdgeCasesByHand) {
  struct Case {
    const char* name;
    double a;
    Op op;
    double b;
    double expected;  // exact
    bool overflow;
  };
  // This is 2^127 - 2^103, and its last bit is worth 2^103. Adding 2^100 is an eighth of that and
  // rounds away, while adding 2^103 makes exactly 2^127 and overflows.
  constexpr double kLargest = 0x1.fffffep126;
  // The tie cases show rounding to even across the two forms: 0x1.7ffffep-127 plus 0x1.000002p-128
  // is 0x1.ffffffp-127, halfway between two Reals, and goes up to 2^-126. With 0x1.7ffffcp-127 the
  // sum is again halfway, but the even neighbour lies below.
  const Case cases[] = {
      {"UnderflowBelowSmallest", 0x1p-64, Op::kMultiply, 0x1p-65, 0.0, false},
      {"SmallestKept", 0x1p-64, Op::kMultiply, 0x1p-64, 0x1p-128, false},
      {"ProductJustAboveSmallestRoundsDown", 0x1.fffffep-65, Op::kMultiply, 0x1.000002p-64,
       0x1p-128, false},
      {"RareFormFullPrecision", 0x1.000002p-100, Op::kMultiply, 0x1.000002p-27, 0x1.000004p-127,
       false},
      // Single would round this product up to 2^-126; a Real keeps the bit.
      {"ProductJustBelowCommonFormStaysRare", 0x1.000bb8p-77, Op::kMultiply, 0x1.ffe89p-50,
       0x1.fffffep-127, false},
      {"DifferenceBelowSmallestIsZero", 0x1.000002p-127, Op::kSubtract, 0x1p-127, 0.0, false},
      {"DifferenceIntoRareForm", 0x1.000002p-126, Op::kSubtract, 0x1.8p-126, -0x1.fffff8p-128,
       false},
      {"RareSumReachesCommonForm", 0x1.7ffffep-127, Op::kAdd, 0x1.000004p-128, 0x1p-126, false},
      {"RareSumTieRoundsEvenUpToCommonForm", 0x1.7ffffep-127, Op::kAdd, 0x1.000002p-128, 0x1p-126,
       false},
      {"RareSumTieRoundsEvenDown", 0x1.7ffffcp-127, Op::kAdd, 0x1.000002p-128, 0x1.fffffcp-127,
       false},
      {"LargestKept", kLargest, Op::kAdd, 0x1p100, kLargest, false},
      {"TieAtLargestOverflows", kLargest, Op::kAdd, 0x1p103, 0.0, true},
      {"ProductAtTwoTo127Overflows", 0x1p64, Op::kMultiply, 0x1p63, 0.0, true},
      {"QuotientBeyondLargestOverflows", 0x1p100, Op::kDivide, 0x1p-30, 0.0, true},
      {"NegativeOverflowToo", -kLargest, Op::kSubtract, kLargest, 0.0, true},
      {"TinyQuotientUnderflows", 0x1p-100, Op::kDivide, 0x1p40, 0.0, false},
      {"CancellationGivesUnsignedZero", -0.75, Op::kAdd, 0.75, 0.0, false},
      {"NegativeProductUnderflowsToUnsignedZero", -0x1p-100, Op::kMultiply, 0x1p-100, 0.0, false},
      {"ZeroTimesNegativeIsUnsignedZero", 0.0, Op::kMultiply, -5.0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real a = Real::FromDouble(c.a);
    const Real b = Real::FromDouble(c.b);
    // The expected value of 0.0 in the overflow rows is never read, since the loop moves on before
    // comparing.
    if (c.overflow) {
      EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { Apply(c.op, a, b); }));
      continue;
    }
    const Real r = Apply(c.op, a, b);
    EXPECT_EQ(r.ToDouble(), c.expected) << std::hexfloat << r.ToDouble();
    EXPECT_FALSE(std::signbit(r.ToDouble()) && r.IsZero()) << "zero has no sign";
    EXPECT_EQ(r.IsRareForm(), c.expected != 0.0 && std::fabs(c.expected) < 0x1p-126);
  }
}

TEST(RealArithmetic, DivisionByZeroWhateverTheDividend) {
  // Zero divided by zero belongs here as well: it raises the same error and has no special result.
  const Real dividends[] = {Real(1), Real(0), Real(-7), Real::FromDouble(0x1p-127)};
  for (Real dividend : dividends) {
    EXPECT_TRUE(Raises(ErrorNumber::DivisionByZeroError, [&] { dividend / Real(0); }));
  }
}

TEST(RealFromDouble, RoundsToNearestEvenOverWholeRange) {
  struct Case {
    const char* name;
    double input;
    double expected;
    bool rare;
  };
  // Rounding comes before the range check. 0x1.ffffffp-129 lies below the smallest Real but rounds
  // up to 2^-128 and is kept, while 0x1.fffffefp-129 rounds down and becomes 0. At 2^24 the step
  // between Reals is 2, so 16777217 and 16777219 are ties, going to 16777216 and 16777220.
  const Case cases[] = {
      {"Tenth", 0.1, 0x1.99999ap-4, false},
      {"WholeAboveTwoTo24TieToEven", 16777217.0, 16777216.0, false},
      {"WholeAboveTwoTo24TieUp", 16777219.0, 16777220.0, false},
      {"CommonFormStart", 0x1p-126, 0x1p-126, false},
      {"RareFormFullPrecision", 0x1.000002p-127, 0x1.000002p-127, true},
      {"RareFormRoundsToNearest", 0x1.0000011p-127, 0x1.000002p-127, true},
      {"RareFormBoundaryRoundEven", 0x1.000003p-128, 0x1.000004p-128, true},
      {"RoundsUpIntoCommonForm", 0x1.ffffffp-127, 0x1p-126, false},
      {"JustBelowCommonFormStaysRare", 0x1.fffffe8p-127, 0x1.fffffep-127, true},
      {"Smallest", 0x1p-128, 0x1p-128, true},
      {"BoundaryRoundEvenUpToSmallest", 0x1.ffffffp-129, 0x1p-128, true},
      {"UnderflowBelowSmallest", 0x1.fffffefp-129, 0.0, false},
      {"UnderflowFarBelow", 1e-300, 0.0, false},
      {"NegativeRareForm", -0x1.8p-127, -0x1.8p-127, true},
      {"NegativeUnderflowHasNoSign", -0x1p-130, 0.0, false},
      {"ZeroHasNoSign", -0.0, 0.0, false},
      {"LargestKept", 0x1.fffffefp126, 0x1.fffffep126, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real r = Real::FromDouble(c.input);
    EXPECT_EQ(r.ToDouble(), c.expected) << std::hexfloat << r.ToDouble();
    EXPECT_FALSE(std::signbit(r.ToDouble()) && r.IsZero());
    EXPECT_EQ(r.IsRareForm(), c.rare);
  }
}

TEST(RealFromDouble, OverflowAtTwoTo127AfterRounding) {
  // 0x1.ffffffp126 is less than 2^127 but rounds up to it, so it overflows too. Infinities and NAN
  // raise the same error, so a Real never holds them.
  const double inputs[] = {0x1p127, 0x1.ffffffp126, -0x1.ffffffp126, 1e300,
                           0x1p128, INFINITY,       -INFINITY,       NAN};
  for (double input : inputs) {
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { Real::FromDouble(input); })) << input;
  }
}

TEST(Real, WholeNumbersWidenExactlyBelowTwoTo24) {
  EXPECT_EQ(Real(16777215).ToDouble(), 16777215.0);
  EXPECT_EQ(Real(-32768).ToDouble(), -32768.0);
  // From 2^24 on an odd whole number has no exact Real and is rounded without an error.
  EXPECT_EQ(Real(16777217).ToDouble(), 16777216.0);
  EXPECT_EQ(Real(0), Real());
}

TEST(Real, NegationAndOrderAcrossBothForms) {
  const Real rare = Real::FromDouble(0x1.8p-127);
  const Real common_low = Real::FromDouble(0x1p-126);
  // The values rise strictly from left to right, so comparing positions gives the expected answer
  // for all 49 pairs. An order that looked at the form before the size or sign would fail here.
  const Real ordered[] = {-Real(5), -common_low, -rare, Real(0), rare, common_low, Real(5)};
  for (size_t i = 0; i < std::size(ordered); ++i) {
    for (size_t j = 0; j < std::size(ordered); ++j) {
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << ' ' << j;
      EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << ' ' << j;
    }
  }
  // Changing the sign must leave the form alone, and zero must not gain a sign.
  EXPECT_TRUE((-rare).IsRareForm());
  EXPECT_EQ(-(-rare), rare);
  EXPECT_FALSE(std::signbit((-Real(0)).ToDouble()));
  EXPECT_TRUE((-rare).IsNegative());
}

}  // namespace
}  // namespace debtrix
