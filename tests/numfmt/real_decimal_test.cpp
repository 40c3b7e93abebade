// The decimal number of a Real in 64 bits: its digits and scale at the ends
// of its range, at the binades where the scale steps, and at ties.
#include "numfmt/real_decimal.h"

#include <gtest/gtest.h>

#include <optional>

namespace debtrix {
namespace {

TEST(SmallRealDecimal, DigitsAndScaleAcrossTheRange) {
  struct Case {
    double x;
    std::optional<SmallDecimal> expected;  // nothing: outside 1 to 2^24
  };
  const Case cases[] = {
      {877.5709, SmallDecimal{false, 87757092, 5}},
      {1, SmallDecimal{false, 100000000, 8}},
      {-2.5, SmallDecimal{true, 25000000, 7}},
      {2097152.25, SmallDecimal{false, 20971522, 1}},  // 20971522.5, kept even
      {2097152.75, SmallDecimal{false, 20971528, 1}},  // 20971527.5, up to even
      {4194304.5, SmallDecimal{false, 41943045, 1}},   // exact, no tie
      {16777215, SmallDecimal{false, 167772150, 1}},
      {0.5, std::nullopt},
      {0x1p24, std::nullopt},
      {-0x1p24, std::nullopt},
      {0x1p-127, std::nullopt},  // the rare form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SmallDecimal decimal;
    const bool found = SmallRealDecimal(Real::FromDouble(c.x), decimal);
    ASSERT_EQ(found, c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(decimal.negative, c.expected->negative);
    EXPECT_EQ(decimal.whole, c.expected->whole);
    EXPECT_EQ(decimal.k, c.expected->k);
  }
}

// The quotient by one multiplication, against division, at the ends of
// what it takes.
TEST(SmallRealDecimal, DivisionByAPowerOfTenByMultiplying) {
  for (int k = 1; k <= 9; ++k) {
    const uint64_t ten = kPowersOfTen[static_cast<size_t>(k)];
    for (const uint64_t x : {uint64_t{0}, uint64_t{1}, ten - 1, ten, ten + 1, 3 * ten - 1,
                             uint64_t{0xffffffff}, uint64_t{0xffffffff} - ten}) {
      EXPECT_EQ(DivideByPowerOfTen(static_cast<uint32_t>(x), k), x / ten) << x << " / 10^" << k;
    }
  }
}

}  // namespace
}  // namespace debtrix
