/*
 * Checks LongReal's operators, its conversions and its ordering against slower computations that
 * are easier to believe. Random operands travel as Parts, plain sign, significand and exponent, so
 * that the exact reference never depends on the class under test; ToLongReal turns them into
 * operands and MatchesReference compares the results field by field. The fast-path tests use a
 * second yardstick, the same operation done in 128 bits and rounded by FromParts, which has table
 * tests of its own. Errors are compared like values, so an overflow must occur in exactly the
 * cases where the yardstick overflows. The generators have fixed seeds, so a failure repeats from
 * run to run.
 */
#include "numfmt/long_real.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "numfmt/real_math.h"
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

// The largest significand. One more unit carries out to 2^56, which has to be renormalized to 2^55
// with the exponent raised by one.
constexpr uint64_t kAllOnes = (uint64_t{1} << 56) - 1;

// A LongReal given by its bits, the significand exactly 56 bits wide.
using Parts = testing::BitParts<56>;
using testing::Reference;
// This is 2^55, the smallest significand of a nonzero LongReal. Since the top bit is always set, a
// value's leading bit stands at exponent + 55: the number 1 is 2^55 with exponent -55.
constexpr uint64_t kTopBit = Parts::kTopBit;

// Exact for exponents in range: the significand already has 56 bits, so FromParts has nothing to
// round away.
LongReal ToLongReal(const Parts& p) {
  return LongReal::FromParts(p.negative, p.significand, p.exponent);
}

// The bounds are positions of the value's leading bit, not exponent fields, so a top bit of 0
// means a magnitude from 1 up to but not including 2. The exponent field lies 55 lower.
Parts RandomParts(std::mt19937_64& rng, int top_bit_low, int top_bit_high) {
  return testing::RandomBitParts<56>(rng, top_bit_low, top_bit_high);
}

Parts RandomPartsWithTopBit(std::mt19937_64& rng, int top_bit) {
  return testing::RandomBitPartsWithTopBit<56>(rng, top_bit);
}

std::string Describe(const Parts& p) {
  return std::string(p.negative ? "-" : "") + std::to_string(p.significand) + "*2^" +
         std::to_string(p.exponent);
}

// Compares the stored fields rather than using operator==, so a wrong sign or an unnormalized
// significand shows up too. A zero must have exponent 0, whatever exponent the reference carries
// with it.
bool SameAs(const LongReal& x, const ExactRounding& expected) {
  return x.negative() == expected.negative && x.significand() == expected.significand &&
         x.exponent() == (expected.significand == 0 ? 0 : expected.exponent);
}

// True if the operator gave the reference's bits, or if both overflowed. A mismatch is recorded
// without ending the test and also returned, so that the caller can count failures and stop after
// a few instead of flooding the log.
bool MatchesReference(Op op, const Parts& a, const Parts& b) {
  // Indexed by the numeric value of Op, so the order of these signs has to follow the order of the
  // enumerators.
  static constexpr const char* kNames[] = {"+", "-", "x", "/"};
  const std::string what = Describe(a) + ' ' + kNames[static_cast<int>(op)] + ' ' + Describe(b);
  const ExactRounding expected = Reference(op, a, b);
  try {
    const LongReal r = Apply(op, ToLongReal(a), ToLongReal(b));
    if (expected.overflow || !SameAs(r, expected)) {
      ADD_FAILURE() << what << " gave " << r.significand() << "*2^" << r.exponent()
                    << (expected.overflow ? ", expected OverflowError" : ", expected ")
                    << expected.significand << "*2^" << expected.exponent;
      return false;
    }
  } catch (const RaisedError& e) {
    // Raising is right only when the reference overflowed as well, and only with OverflowError;
    // another error number fails even where an overflow was due.
    if (expected.overflow && e.number == ErrorNumber::OverflowError) return true;
    ADD_FAILURE() << what << " raised " << static_cast<int>(e.number);
    return false;
  }
  return true;
}

// A band of positions for the leading bit of a result. The tests pick the result's size first and
// then derive operands that produce it, since operands drawn freely would seldom land near the
// ends of the range.
struct Region {
  const char* name;
  int result_top_low;
  int result_top_high;
};

// Leading bits of LongReal run from -128 to 126. The second band therefore straddles the point
// where results vanish to zero, and the third the point where they overflow at 2^127.
constexpr Region kRegions[] = {
    {"Ordinary", -60, 60},
    {"BelowSmallest", -131, -126},
    {"AroundLargest", 124, 128},
};

constexpr int kCasesPerRegion = 20'000;

TEST(LongRealArithmetic, ProductsAndQuotientsRoundOnceToNearestEven) {
  std::mt19937_64 rng(31);
  for (const Region& region : kRegions) {
    SCOPED_TRACE(region.name);
    int failures = 0;
    for (int i = 0; i < kCasesPerRegion && failures < 10; ++i) {
      const int target =
          std::uniform_int_distribution<int>(region.result_top_low, region.result_top_high)(rng);
      // Both factors must have leading bits within -128 to 126, so a's range is cut to leave room
      // for b = target - a. With target 128, a runs from 2 to 126 and b from 126 down to 2.
      const Parts a = RandomParts(rng, std::max(-128, target - 126), std::min(126, target + 128));
      const Parts b = RandomPartsWithTopBit(rng, target - a.TopBit());
      if (!MatchesReference(Op::kMultiply, a, b)) ++failures;
      // The same cut for division, where the dividend's leading bit is target plus the divisor's.
      // With target 128 the divisor runs from -128 to -2, which puts the dividend between 0 and
      // 126.
      const Parts divisor =
          RandomParts(rng, std::max(-128, -126 - target), std::min(126, 126 - target));
      const Parts dividend = RandomPartsWithTopBit(rng, target + divisor.TopBit());
      if (!MatchesReference(Op::kDivide, dividend, divisor)) ++failures;
    }
  }
}

TEST(LongRealArithmetic, SumsAndDifferencesRoundOnceToNearestEven) {
  std::mt19937_64 rng(37);
  for (const Region& region : kRegions) {
    SCOPED_TRACE(region.name);
    // Here the region places the operands, which have to be representable themselves, so its ends
    // are cut to -128 and 126. Carries and cancellation then take the results across the limits:
    // two operands with leading bit 126 and equal signs already sum to 2^127 or more.
    const int low = std::max(-128, region.result_top_low);
    const int high = std::min(126, region.result_top_high);
    int failures = 0;
    for (int i = 0; i < kCasesPerRegion && failures < 10; ++i) {
      const Op op = (i & 1) != 0 ? Op::kAdd : Op::kSubtract;
      // Any gap up to 60 bits, where the smaller operand still reaches the
      // rounding of the larger.
      const Parts a = RandomParts(rng, low, high);
      const int gap = std::uniform_int_distribution<int>(0, 60)(rng);
      const Parts b = RandomPartsWithTopBit(rng, a.TopBit() - gap);
      // Both orders are tried because the operands play different parts in alignment, and in a
      // difference swapping them also turns the sign.
      if (!MatchesReference(op, a, b) || !MatchesReference(op, b, a)) ++failures;
      // Cancellation: equal exponents, significands differing in the low bits.
      Parts c = RandomParts(rng, low, std::min(126, low + 60));
      Parts d = c;
      d.negative = (rng() & 1) != 0;
      const int low_bits = std::uniform_int_distribution<int>(1, 55)(rng);
      // At most the low 55 bits are flipped, so the top bit stays set and d remains a normalized
      // 56-bit significand. The fewer bits may differ, the deeper the cancellation when the signs
      // make it a true subtraction.
      d.significand ^= rng() & ((uint64_t{1} << low_bits) - 1);
      if (!MatchesReference(op, c, d)) ++failures;
    }
  }
}

// Beyond a 70-bit gap the smaller operand is far below half a unit of the
// larger, even after a borrow, so the larger comes back unchanged.
TEST(LongRealArithmetic, FarSmallerOperandLeavesSumUnchanged) {
  std::mt19937_64 rng(41);
  for (int i = 0; i < 10'000; ++i) {
    // The lower bound of -57 leaves room for the smallest gap: -57 - 71 = -128, the lowest leading
    // bit there is.
    Parts a = RandomParts(rng, -57, 126);
    if ((i & 3) == 0) a.significand = kTopBit;  // a borrow would reach the binade below
    const int gap = std::uniform_int_distribution<int>(71, 254)(rng);
    const Parts b = RandomPartsWithTopBit(rng, a.TopBit() - gap);
    // The position asked for can be as low as -57 - 254 = -311, far below what a LongReal holds.
    // The gap is therefore measured again on b itself, and pairs closer than 71 bits are left out
    // because the claim does not cover them.
    if (b.TopBit() > a.TopBit() - 71) continue;
    const LongReal x = ToLongReal(a);
    const LongReal y = ToLongReal(b);
    ASSERT_EQ(x + y, x) << Describe(a) << " + " << Describe(b);
    ASSERT_EQ(x - y, x) << Describe(a) << " - " << Describe(b);
    ASSERT_EQ(y - x, -x) << Describe(b) << " - " << Describe(a);
  }
}

TEST(LongRealArithmetic, ZeroesAndDivisionByZero) {
  const LongReal five = LongReal::FromInt(5);
  const LongReal zero;
  EXPECT_EQ(five - five, zero);
  EXPECT_FALSE((five - five).negative()) << "zero has no sign";
  EXPECT_FALSE((-zero).negative());
  EXPECT_EQ(zero * -five, zero);
  EXPECT_FALSE((zero * -five).negative());
  EXPECT_EQ(zero / five, zero);
  EXPECT_EQ(-five + zero, -five);
  EXPECT_EQ(zero - five, -five);
  for (const LongReal& dividend : {five, zero, -five}) {
    // Zero divided by zero raises as well, so a shortcut that returns zero for a zero dividend
    // must not come before the check of the divisor.
    EXPECT_TRUE(Raises(ErrorNumber::DivisionByZeroError, [&] { dividend / zero; }));
  }
}

// The product and the quotient as they were first written: the exact
// 128-bit result handed to FromParts, the general rounding. The inline paths
// must give the same bits, or raise the same error, for every operand pair.
LongReal ProductThroughFromParts(const LongReal& a, const LongReal& b) {
  if (a.IsZero() || b.IsZero()) return LongReal();
  // Two 56-bit significands multiply to at most 112 bits, so the Wide product is exact and
  // FromParts does the only rounding.
  return LongReal::FromParts(a.negative() != b.negative(),
                             static_cast<Wide>(a.significand()) * b.significand(),
                             a.exponent() + b.exponent());
}

LongReal QuotientThroughFromParts(const LongReal& a, const LongReal& b) {
  if (a.IsZero()) return LongReal();
  // b must not be zero. Shifted up by 64, the dividend takes 120 bits, and the quotient has 64 or
  // 65, at least 8 more than are kept. A nonzero remainder goes in as the sticky flag, so a
  // quotient slightly above a halfway point is not mistaken for a tie.
  const Wide dividend = static_cast<Wide>(a.significand()) << 64;
  return LongReal::FromParts(a.negative() != b.negative(), dividend / b.significand(),
                             a.exponent() - b.exponent() - 64, dividend % b.significand() != 0);
}

// A result or the fact that it overflowed, for comparing two ways of getting it.
struct Outcome {
  bool overflow = false;
  LongReal value;
  bool operator==(const Outcome&) const = default;
};

// Turns an overflow into a value that can be compared. Its value is set to zero so that two
// overflows are equal, and other errors are thrown on, so a stray DivisionByZeroError cannot pass
// as a match.
template <typename F>
Outcome Capture(F&& f) {
  try {
    return {false, f()};
  } catch (const RaisedError& e) {
    if (e.number != ErrorNumber::OverflowError) throw;
    return {true, LongReal()};
  }
}

// Significands that reach the rare roundings: few bits (exact products and
// halfway cases), all ones (a carry to 2^56), the smallest, 1.5 x 2^55 (a
// half in every other product), one next to the other operand (quotients
// near 1 on both sides), and plain random ones.
uint64_t EdgeSignificand(std::mt19937_64& rng, uint64_t other) {
  const uint64_t random = rng();
  switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
    case 0: {
      // Makes a number of exactly width bits and moves it to the top of the 56. Width 2, for
      // instance, gives binary 10 or 11 followed by 54 zeros; short factors like these leave
      // products with few or no bits to drop.
      const int width = std::uniform_int_distribution<int>(1, 56)(rng);
      const uint64_t bits = (random & ((uint64_t{1} << width) - 1)) | (uint64_t{1} << (width - 1));
      return bits << (56 - width);
    }
    case 1:
      return kAllOnes - (random & 3);
    case 2:
      return kTopBit + (random & 3);
    case 3:
      return kTopBit | (kTopBit >> 1);
    case 4: {
      // Lies between other - 3 and other + 4. If that leaves the 56-bit range, other itself is
      // used, which gives equal significands and a quotient that is a power of two.
      const uint64_t near = other + (random & 7) - 3;
      return near >= kTopBit && near <= kAllOnes ? near : other;
    }
    default:
      return (random & kAllOnes) | kTopBit;
  }
}

// Clamping the exponent keeps operands nonzero and in range even for extreme targets; the result
// may then miss its target, but building an operand cannot overflow.
LongReal MakeLongReal(bool negative, uint64_t significand, int exponent) {
  return LongReal::FromParts(negative, significand,
                             std::clamp(exponent, LongReal::kMinExponent, LongReal::kMaxExponent));
}

// A result exponent: anywhere, or within a few of overflowing or of
// underflowing to zero.
int TargetExponent(std::mt19937_64& rng) {
  const int edge = std::uniform_int_distribution<int>(-4, 4)(rng);
  switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    case 0:
      return LongReal::kMinExponent + edge;
    case 1:
      return LongReal::kMaxExponent + edge;
    default:
      return std::uniform_int_distribution<int>(LongReal::kMinExponent - 60,
                                                LongReal::kMaxExponent + 60)(rng);
  }
}

TEST(LongRealFastPaths, ProductAndQuotientMatchTheGeneralRounding) {
  std::mt19937_64 rng(20270101);
  constexpr int kPairs = 2'000'000;
  int failures = 0;
  int overflows = 0;
  int underflows = 0;
  int ties = 0;
  int carries = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    const uint64_t a_significand = EdgeSignificand(rng, (rng() & kAllOnes) | kTopBit);
    const uint64_t b_significand = EdgeSignificand(rng, a_significand);
    const int target = TargetExponent(rng);
    const int a_exponent =
        std::uniform_int_distribution<int>(LongReal::kMinExponent, LongReal::kMaxExponent)(rng);
    const bool a_negative = (rng() & 1) != 0;
    const bool b_negative = (rng() & 1) != 0;
    const LongReal a = MakeLongReal(a_negative, a_significand, a_exponent);
    // b placed so that a x b, or a / b, lands near the target exponent.
    const LongReal factor = MakeLongReal(b_negative, b_significand, target - 55 - a_exponent);
    const LongReal divisor = MakeLongReal(b_negative, b_significand, a_exponent - target);

    const Wide product = static_cast<Wide>(a_significand) * b_significand;
    // The product of two normalized significands has 111 or 112 bits. Bit 111 tells which, so 55
    // or 56 bits are dropped to leave 56.
    const int dropped_bits = 55 + static_cast<int>(product >> 111);
    const Wide dropped = product & ((Wide{1} << dropped_bits) - 1);
    if (dropped == Wide{1} << (dropped_bits - 1)) ++ties;
    // The kept bits are all ones and the rest is at least half a unit, so rounding goes up to
    // 2^56. An exact tie counts too, because an all-ones significand is odd and ties go to even.
    if ((product >> dropped_bits) == kAllOnes && dropped >= Wide{1} << (dropped_bits - 1)) {
      ++carries;
    }

    const Outcome fast_product = Capture([&] { return a * factor; });
    const Outcome slow_product = Capture([&] { return ProductThroughFromParts(a, factor); });
    const Outcome fast_quotient = Capture([&] { return a / divisor; });
    const Outcome slow_quotient = Capture([&] { return QuotientThroughFromParts(a, divisor); });
    overflows += fast_product.overflow + fast_quotient.overflow;
    // The operands are never zero, thanks to the clamp in MakeLongReal, so a zero result here can
    // only be an underflow.
    underflows += (!fast_product.overflow && fast_product.value.IsZero()) +
                  (!fast_quotient.overflow && fast_quotient.value.IsZero());
    if (!(fast_product == slow_product)) {
      ++failures;
      ADD_FAILURE() << a.significand() << "*2^" << a.exponent() << " x " << factor.significand()
                    << "*2^" << factor.exponent() << ": " << fast_product.value.significand()
                    << "*2^" << fast_product.value.exponent() << " (overflow "
                    << fast_product.overflow << "), general rounding "
                    << slow_product.value.significand() << "*2^" << slow_product.value.exponent()
                    << " (overflow " << slow_product.overflow << ")";
    }
    if (!(fast_quotient == slow_quotient)) {
      ++failures;
      ADD_FAILURE() << a.significand() << "*2^" << a.exponent() << " / " << divisor.significand()
                    << "*2^" << divisor.exponent() << ": " << fast_quotient.value.significand()
                    << "*2^" << fast_quotient.value.exponent() << " (overflow "
                    << fast_quotient.overflow << "), general rounding "
                    << slow_quotient.value.significand() << "*2^" << slow_quotient.value.exponent()
                    << " (overflow " << slow_quotient.overflow << ")";
    }
  }
  // The operands must have reached every edge, or the comparison proves little.
  EXPECT_GT(overflows, kPairs / 20);
  EXPECT_GT(underflows, kPairs / 20);
  EXPECT_GT(ties, kPairs / 100);
  EXPECT_GT(carries, kPairs / 1000);
}

// The sum as it was first written: both significands aligned 70 bits up in
// 128 bits, the smaller's lost bits jammed, handed to FromParts. The one-word
// sum must give the same bits, or raise the same error, for every pair.
LongReal SumThroughFromParts(const LongReal& a, const LongReal& b) {
  // Zeroes must leave before the alignment. A zero has exponent 0, higher than the -55 of the
  // number 1, so it would be taken for the big operand and the real one would be shifted down,
  // possibly out of sight.
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  const LongReal& big = a.exponent() >= b.exponent() ? a : b;
  const LongReal& small = a.exponent() >= b.exponent() ? b : a;
  // The 56 bits now end at bit 125, so the sum of two such numbers stays below 2^127 and fits. The
  // 70 zero bits beneath mean that gaps up to 70 lose nothing.
  const Wide x = static_cast<Wide>(big.significand()) << 70;
  Wide y = static_cast<Wide>(small.significand()) << 70;
  const int gap = big.exponent() - small.exponent();
  // Shifting a 128-bit value by 128 or more is undefined in C++. At such a gap only the fact that
  // something nonzero lies below still matters, and a lone low bit says that.
  if (gap >= 128) {
    y = 1;
  } else if (gap > 0) {
    y = (y >> gap) | ((y & ((Wide{1} << gap) - 1)) != 0 ? 1 : 0);
  }
  const int exponent = big.exponent() - 70;
  if (big.negative() == small.negative())
    return LongReal::FromParts(big.negative(), x + y, exponent);
  // With unequal exponents x is always the larger, since x is at least 2^125 and y, shifted at
  // least once, is below that. Only equal exponents can reach the last return, where the sign
  // comes from the other operand. Equal numbers give a zero mantissa and so an unsigned zero.
  if (x >= y) return LongReal::FromParts(big.negative(), x - y, exponent);
  return LongReal::FromParts(small.negative(), y - x, exponent);
}

TEST(LongRealFastPaths, SumsMatchTheGeneralRounding) {
  std::mt19937_64 rng(20270102);
  constexpr int kPairs = 2'000'000;
  int failures = 0;
  int overflows = 0;
  int underflows = 0;
  int jammed = 0;
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    const uint64_t a_significand = EdgeSignificand(rng, (rng() & kAllOnes) | kTopBit);
    const uint64_t b_significand = EdgeSignificand(rng, a_significand);
    const int a_exponent = TargetExponent(rng);
    // Gaps of every size that reaches the rounding (the one-word guard bits
    // run out at 8), a few far beyond it, and none at all for cancellation.
    const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    const int gap = pick == 0   ? 0
                    : pick == 1 ? std::uniform_int_distribution<int>(60, 300)(rng)
                                : std::uniform_int_distribution<int>(0, 66)(rng);
    const LongReal a = MakeLongReal((rng() & 1) != 0, a_significand, a_exponent);
    const LongReal b = MakeLongReal((rng() & 1) != 0, b_significand, a_exponent - gap);
    // Reads the exponents back from the operands, because clamping may have shrunk the gap that
    // was drawn.
    if (a.exponent() - b.exponent() > 7) ++jammed;
    for (const bool subtract : {false, true}) {
      // The yardstick only adds, so a difference is given to it as a sum with b negated. The
      // swapped form below, -b + a, must give the same bits, which checks that operand order does
      // not matter.
      const LongReal b_signed = subtract ? -b : b;
      const Outcome fast = Capture([&] { return subtract ? a - b : a + b; });
      const Outcome slow = Capture([&] { return SumThroughFromParts(a, b_signed); });
      const Outcome swapped = Capture([&] { return subtract ? -b + a : b + a; });
      overflows += fast.overflow;
      // Exact cancellation counts here along with differences too small to represent.
      underflows += !fast.overflow && fast.value.IsZero();
      if (!(fast == slow) || !(swapped == slow)) {
        ++failures;
        ADD_FAILURE() << a.significand() << "*2^" << a.exponent() << (subtract ? " - " : " + ")
                      << b.significand() << "*2^" << b.exponent() << ": "
                      << fast.value.significand() << "*2^" << fast.value.exponent() << " (overflow "
                      << fast.overflow << "), general rounding " << slow.value.significand()
                      << "*2^" << slow.value.exponent() << " (overflow " << slow.overflow << ")";
      }
    }
  }
  EXPECT_GT(overflows, kPairs / 50);
  EXPECT_GT(underflows, kPairs / 50);
  EXPECT_GT(jammed, kPairs / 3);
}

// Hand-picked pairs at the edges, each against the general rounding.
TEST(LongRealFastPaths, EdgePairsMatchTheGeneralRounding) {
  struct Case {
    const char* name;
    uint64_t a;
    int a_exponent;
    uint64_t b;
    int b_exponent;
  };
  constexpr int kMin = LongReal::kMinExponent;
  constexpr int kMax = LongReal::kMaxExponent;
  // The tie rows, traced: 3 * 2^54 times 2^55 + 1 leaves 3 * 2^54 + 1 and exactly half a unit once
  // 55 bits are dropped; the kept part is odd, so it goes up. With 2^55 + 3 the kept part is 3 *
  // 2^54 + 4, already even, and stays.
  const Case cases[] = {
      {"product carries to 2^56", kAllOnes, 0, kAllOnes, 0},
      {"carry reaches overflow", kAllOnes, kMax, kAllOnes, -55},
      {"largest times one", kAllOnes, kMax, kTopBit, -55},
      {"just below the smallest", kTopBit, kMin, kTopBit, -56},
      {"smallest times one", kTopBit, kMin, kTopBit, -55},
      {"tie to even, up", 3 * (kTopBit >> 1), 0, kTopBit + 1, 0},
      {"tie to even, down", 3 * (kTopBit >> 1), 0, kTopBit + 3, 0},
      {"equal significands", kTopBit + 12345, 7, kTopBit + 12345, -9},
      {"dividend one below divisor", kTopBit + 12344, 7, kTopBit + 12345, -9},
      {"dividend one above divisor", kTopBit + 12346, 7, kTopBit + 12345, -9},
      {"largest over smallest", kAllOnes, kMax, kTopBit, kMin},
      {"smallest over largest", kTopBit, kMin, kAllOnes, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool negative : {false, true}) {
      const LongReal a = LongReal::FromParts(negative, c.a, c.a_exponent);
      const LongReal b = LongReal::FromParts(false, c.b, c.b_exponent);
      EXPECT_EQ(Capture([&] { return a * b; }),
                Capture([&] { return ProductThroughFromParts(a, b); }));
      EXPECT_EQ(Capture([&] { return b * a; }),
                Capture([&] { return ProductThroughFromParts(b, a); }));
      EXPECT_EQ(Capture([&] { return a / b; }),
                Capture([&] { return QuotientThroughFromParts(a, b); }));
      EXPECT_EQ(Capture([&] { return b / a; }),
                Capture([&] { return QuotientThroughFromParts(b, a); }));
    }
  }
}

// FromRounded is given significands from 2^55 up to and including 2^56, the value a carry leaves
// behind. The range must be judged after that carry is folded in: 2^56 with exponent kMin - 1
// equals the smallest magnitude and is kept, with kMin - 2 it becomes zero, and with kMax it
// overflows.
TEST(LongRealFastPaths, FromRoundedPacksAsFromParts) {
  constexpr int kMin = LongReal::kMinExponent;
  constexpr int kMax = LongReal::kMaxExponent;
  const struct {
    uint64_t significand;
    int exponent;
  } cases[] = {
      {kTopBit, 0},         {kAllOnes, -3},           {kTopBit << 1, -56},      {kAllOnes, kMax},
      {kAllOnes, kMax + 1}, {kTopBit << 1, kMax - 1}, {kTopBit << 1, kMax},     {kTopBit, kMin},
      {kTopBit, kMin - 1},  {kTopBit << 1, kMin - 1}, {kTopBit << 1, kMin - 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.significand) + "*2^" + std::to_string(c.exponent));
    for (const bool negative : {false, true}) {
      EXPECT_EQ(Capture([&] { return LongReal::FromRounded(negative, c.significand, c.exponent); }),
                Capture([&] { return LongReal::FromParts(negative, c.significand, c.exponent); }));
    }
  }
}

TEST(LongRealFromParts, RoundsWideMantissaOnceWithSticky) {
  struct Case {
    const char* name;
    Wide mantissa;
    int exponent;
    // Says that nonzero bits were lost below the mantissa. It matters only to the rounding: it
    // breaks a tie upward but cannot lift a remainder that is under half.
    bool sticky;
    uint64_t significand;  // expected; 0 for zero
    int packed_exponent;
  };
  // A 58-bit number, so two bits are dropped and half a unit is 2. Adding 2 makes a tie on an even
  // significand, which stays; adding 6 makes a tie on the odd 2^55 + 1, which goes up to 2^55 + 2.
  const Wide two57 = Wide{1} << 57;
  // The underflow rows show that the range is checked after rounding. 2^57 - 1 at exponent -185 is
  // a tie that rounds up to 2^-128 and is kept, while 2^57 - 2 with sticky rounds down to just
  // under 2^-128 and becomes zero.
  const Case cases[] = {
      {"ThreeHalves", 3, -1, false, 3 * (kTopBit >> 1), -55},
      {"ExactValueRoundEven", two57 + 2, 0, false, kTopBit, 2},
      {"StickyBreaksTieUp", two57 + 2, 0, true, kTopBit + 1, 2},
      {"TieRoundsUpToEven", two57 + 6, 0, false, kTopBit + 2, 2},
      {"StickyBelowHalfRoundsDown", two57 + 1, 0, true, kTopBit, 2},
      {"CarryIntoNextBinade", (Wide{1} << 58) - 1, 0, false, kTopBit, 3},
      {"FullWidthMantissa", ~Wide{0}, -100, false, kTopBit, -27},
      {"NarrowMantissaWidens", 1, 10, false, kTopBit, -45},
      {"LargestKept", kAllOnes, 71, false, kAllOnes, 71},
      {"SmallestKept", 1, -128, false, kTopBit, -183},
      {"BoundaryRoundEvenUpToSmallest", two57 - 1, -185, false, kTopBit, -183},
      {"UnderflowBelowSmallest", 1, -129, false, 0, 0},
      {"UnderflowJustBelowSmallest", two57 - 2, -185, true, 0, 0},
      {"ZeroIgnoresSticky", 0, 5, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool negative : {false, true}) {
      const LongReal x = LongReal::FromParts(negative, c.mantissa, c.exponent, c.sticky);
      EXPECT_EQ(x.significand(), c.significand);
      EXPECT_EQ(x.exponent(), c.packed_exponent);
      EXPECT_EQ(x.negative(), negative && c.significand != 0);
    }
  }
}

TEST(LongRealFromParts, OverflowAtTwoTo127AfterRounding) {
  struct Case {
    const char* name;
    Wide mantissa;
    int exponent;
  };
  // 2^57 - 1 at exponent 70 is below 2^127, but its 57 ones are a tie that rounds up to 2^56 at
  // exponent 71, which is 2^127. The overflow check therefore has to come after the rounding as
  // well.
  const Case cases[] = {
      {"TwoTo127", 1, 127},
      {"RoundsUpToTwoTo127", (Wide{1} << 57) - 1, 70},
      {"FarBeyond", ~Wide{0}, 100},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] {
      LongReal::FromParts(false, c.mantissa, c.exponent);
    })) << c.name;
  }
}

TEST(LongRealFromWhole, RoundsBeyond56Bits) {
  struct Case {
    int64_t whole;
    double expected;
  };
  // The lowest int64_t has no positive counterpart in its own type, so FromInt cannot get its
  // magnitude by negating it as a signed number.
  const Case cases[] = {
      {0, 0.0},
      {-1, -1.0},
      {(int64_t{1} << 56) + 1, 0x1p56},
      {(int64_t{1} << 56) + 3, 0x1p56 + 4},
      {(int64_t{1} << 56) - 1, 0x1p56 - 1},
      {std::numeric_limits<int64_t>::min(), -0x1p63},
      {std::numeric_limits<int64_t>::max(), 0x1p63},
  };
  for (const Case& c : cases) {
    const LongReal x = LongReal::FromInt(c.whole);
    EXPECT_EQ(x.ToDouble(), c.expected) << c.whole;
  }
  EXPECT_EQ(LongReal::FromUint64(std::numeric_limits<uint64_t>::max()).ToDouble(), 0x1p64);
  EXPECT_EQ(LongReal::FromUint64(12345), LongReal::FromInt(12345));
  // Whole numbers of every width, each side of 2^56, as the general rounding
  // makes them.
  std::mt19937_64 rng(44);
  for (int width = 1; width <= 64; ++width) {
    for (int i = 0; i < 200; ++i) {
      // Exactly width bits: the shift leaves no more than that and the OR sets the highest. From
      // width 57 on the number may need rounding, as 2^56 + 3 does, which becomes 2^56 + 4.
      const uint64_t n = (rng() >> (64 - width)) | (uint64_t{1} << (width - 1));
      EXPECT_EQ(LongReal::FromUint64(n), LongReal::FromParts(false, n, 0)) << n;
      if (width == 64) continue;
      const int64_t signed_n = static_cast<int64_t>(n);
      EXPECT_EQ(LongReal::FromInt(-signed_n), LongReal::FromParts(true, n, 0)) << -signed_n;
      EXPECT_EQ(LongReal::FromInt(signed_n), LongReal::FromParts(false, n, 0)) << signed_n;
    }
  }
}

// The int constructor, as generic code writes LongReal(1), widens exactly.
TEST(LongRealFromWhole, IntConstructorIsExactAndConstant) {
  constexpr LongReal kMinusThree(-3);
  // The static_assert makes the compiler evaluate the constructor, so it must stay constexpr.
  // Normalized, 3 is binary 11 moved to the top of the 56 bits, or 3 * 2^54.
  static_assert(kMinusThree.negative() && kMinusThree.significand() == (uint64_t{3} << 54));
  for (int whole : {0, 1, -1, 360, -32768, 32767, std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max()}) {
    EXPECT_EQ(LongReal(whole), LongReal::FromInt(whole)) << whole;
  }
  EXPECT_FALSE(LongReal(0).negative());
  const Whole w = -12;
  EXPECT_EQ(LongReal(w).ToDouble(), -12.0);
}

TEST(LongRealFromReal, IsExactOverBothForms) {
  std::mt19937_64 rng(43);
  for (int i = 0; i < 10'000; ++i) {
    // Reaches below -126 on purpose, since Real keeps magnitudes under 2^-126 in its rare form.
    // The 24 random bits fit both a double and a LongReal, so the trip through LongReal and back
    // must change nothing.
    const int top = std::uniform_int_distribution<int>(-128, 126)(rng);
    const double magnitude =
        std::ldexp(static_cast<double>(0x800000u | (rng() & 0x7fffffu)), top - 23);
    const Real r = Real::FromDouble((rng() & 1) != 0 ? -magnitude : magnitude);
    const LongReal x = LongReal::FromReal(r);
    ASSERT_EQ(x.ToDouble(), r.ToDouble());
    ASSERT_EQ(Narrow(x), r);
  }
  EXPECT_TRUE(LongReal::FromReal(Real()).IsZero());
}

TEST(LongRealNarrow, MatchesExactRoundingTo24Bits) {
  std::mt19937_64 rng(47);
  for (const Region& region : kRegions) {
    SCOPED_TRACE(region.name);
    for (int i = 0; i < kCasesPerRegion; ++i) {
      Parts p = RandomParts(rng, std::max(-128, region.result_top_low),
                            std::min(126, region.result_top_high));
      // Many ties and near-ties: clear a random run of the low 32 bits.
      if ((i & 1) != 0) p.significand &= ~((uint64_t{1} << (rng() % 31)) - 1);
      const ExactRounding expected = RoundExactly(p.negative, p.significand, 1, p.exponent, 24);
      try {
        const Real r = Narrow(ToLongReal(p));
        ASSERT_FALSE(expected.overflow) << Describe(p);
        ASSERT_EQ(r.ToDouble(), expected.Value()) << Describe(p);
        // The form depends on the rounded value, not on the argument: a number just under 2^-126
        // that rounds up to 2^-126 is no longer rare.
        ASSERT_EQ(r.IsRareForm(), std::fabs(expected.Value()) < 0x1p-126) << Describe(p);
      } catch (const RaisedError& e) {
        ASSERT_TRUE(expected.overflow) << Describe(p);
        ASSERT_EQ(e.number, ErrorNumber::OverflowError);
      }
    }
  }
}

TEST(LongRealNarrow, EdgeCases) {
  // 2^24 + 1 lies halfway between two 24-bit numbers and goes to the even one below; 2^24 + 3 is
  // the next such tie and goes up to 2^24 + 4.
  EXPECT_EQ(Narrow(LongReal::FromUint64(16777217)).ToDouble(), 16777216.0);
  EXPECT_EQ(Narrow(LongReal::FromUint64(16777219)).ToDouble(), 16777220.0);
  EXPECT_EQ(Narrow(LongReal::FromUint64(1) / LongReal::FromUint64(10)).ToDouble(),
            static_cast<double>(0.1f));
  const LongReal smallest = LongReal::FromParts(true, 1, -128);
  EXPECT_EQ(Narrow(smallest).ToDouble(), -0x1p-128);
  EXPECT_TRUE(Narrow(smallest).IsRareForm());
  // Around the tie between the largest Real and 2^127.
  const uint64_t largest_real = ((uint64_t{1} << 24) - 1) << 32;
  // Narrowing drops 32 bits, so half a unit is 2^31. The largest Real has an odd significand, so
  // the tie rounds up to 2^127 and overflows, while one less still rounds down to the largest
  // Real.
  const uint64_t tie = largest_real + (uint64_t{1} << 31);
  EXPECT_EQ(Narrow(LongReal::FromParts(false, tie - 1, 71)).ToDouble(), 0x1.fffffep126);
  EXPECT_EQ(Narrow(LongReal::FromParts(true, largest_real, 71)).ToDouble(), -0x1.fffffep126);
  for (uint64_t beyond : {tie, kAllOnes}) {
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError,
                       [&] { Narrow(LongReal::FromParts(false, beyond, 71)); }));
  }
}

TEST(LongReal, OrderAndEquality) {
  const LongReal ordered[] = {
      -LongReal::FromInt(3),
      -LongReal::FromParts(false, 1, -128),
      LongReal(),
      LongReal::FromParts(false, 1, -128),
      LongReal::FromParts(false, kAllOnes, -56),  // just below 1
      LongReal::FromInt(1),
      LongReal::FromParts(false, kTopBit + 1, -55),  // just above 1
      LongReal::FromParts(false, kAllOnes, 71),
  };
  // The list must stay strictly ascending without equal neighbours, since positions stand in for
  // the expected answers. Pairing each element with itself and in both directions also checks that
  // nothing is less than itself.
  for (size_t i = 0; i < std::size(ordered); ++i) {
    for (size_t j = 0; j < std::size(ordered); ++j) {
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << ' ' << j;
      EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << ' ' << j;
    }
  }
}

}  // namespace
}  // namespace debtrix
