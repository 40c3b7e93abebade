#include "lender/bounded_double.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace debtrix::lender_detail {
namespace {

// |value - exact| <= rel x |exact|, in exact rationals.
bool WithinBound(const Bounded& x, const mpq_t exact) {
  mpq_t value, error, limit;
  mpq_inits(value, error, limit, nullptr);
  mpq_set_d(value, x.v.hi);
  mpq_set_d(error, x.v.lo);
  mpq_add(value, value, error);
  mpq_sub(error, value, exact);
  mpq_abs(error, error);
  mpq_set_d(limit, x.rel);
  mpq_abs(value, exact);
  mpq_mul(limit, limit, value);
  const bool within = mpq_cmp(error, limit) <= 0;
  mpq_clears(value, error, limit, nullptr);
  return within;
}

// (1 + i)^N - 1 built as the payment's fast path builds it, its carried
// bound held against the exact value, for rates from a hair above 0 to
// 10,000 % a period and counts up to the longest loan.
TEST(Bounded, CarriedBoundHoldsForTheGrowthOfRandomRates) {
  std::mt19937_64 random(5);
  for (int trial = 0; trial < 400; ++trial) {
    const int64_t den = 1 + static_cast<int64_t>(random() % (int64_t{1} << (10 + trial % 50)));
    const int64_t num = 1 + static_cast<int64_t>(random() % (trial % 5 ? den : 100 * den));
    const int64_t count = 1 + static_cast<int64_t>(random() % (trial % 4 ? 400 : 100000));
    mpq_t i, e, one;
    mpq_inits(i, e, one, nullptr);
    mpq_set_si(i, num, static_cast<unsigned long>(den));
    mpq_canonicalize(i);
    mpq_set_ui(one, 1, 1);
    const Bounded bi = Ratio(num, den);
    ASSERT_TRUE(WithinBound(bi, i)) << num << "/" << den;
    Bounded be = bi;
    mpq_set(e, i);
    bool in_range = true;
    for (int bit = 62 - __builtin_clzll(static_cast<uint64_t>(count)); bit >= 0 && in_range;
         --bit) {
      be = AddPositive(Twice(be), Mul(be, be));
      mpq_add(e, e, one);
      mpq_mul(e, e, e);
      mpq_sub(e, e, one);
      if ((count >> bit) & 1) {
        be = AddPositive(AddPositive(be, bi), Mul(be, bi));
        mpq_add(e, e, one);
        mpq_add(i, i, one);
        mpq_mul(e, e, i);
        mpq_sub(i, i, one);
        mpq_sub(e, e, one);
      }
      in_range = be.v.hi < 0x1p400;
      if (in_range) {
        ASSERT_TRUE(WithinBound(be, e)) << num << "/" << den << " x " << count;
      }
      // The exact value's size grows without limit; stop where it gets slow.
      if (mpz_sizeinbase(mpq_denref(e), 2) > 200000) break;
    }
    mpq_clears(i, e, one, nullptr);
  }
}

TEST(Bounded, SignOfDifferenceIsZeroOnlyWhenTheBoundsOverlap) {
  const Bounded three = FromInteger(3);
  const Bounded third = Ratio(1, 3);
  const Bounded one = Mul(three, third);  // 1 within a few units in 2^-100
  EXPECT_EQ(SignOfDifference(one, FromInteger(1)), 0);
  EXPECT_EQ(SignOfDifference(FromInteger(2), one), 1);
  EXPECT_EQ(SignOfDifference(FromDouble(-0.5), one), -1);
  // Exact values a unit in 2^-60 apart are told apart.
  EXPECT_EQ(SignOfDifference(AddPositive(FromInteger(1), FromDouble(0x1p-60)), FromInteger(1)), 1);
}

}  // namespace
}  // namespace debtrix::lender_detail
