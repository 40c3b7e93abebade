#include "numfmt/amount_shorthand.h"

#include <gtest/gtest.h>

#include "errors/errors.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

TEST(RemoveCommasTest, DropsEveryCommaAndNothingElse) {
  struct CommaCase {
    const char* text;
    const char* working;
  };
  const CommaCase cases[] = {
      {"2,000", "2000"}, {"1,2,3", "123"},        {",,,", ""},
      {"", ""},          {"$2,000 k", "$2000 k"}, {"no commas", "no commas"},
  };
  for (const CommaCase& comma : cases) {
    EXPECT_EQ(RemoveCommas(comma.text), comma.working) << comma.text;
  }
}

TEST(ParseAmountShorthandTest, ReadsCommasAndTrailingK) {
  struct AmountCase {
    const char* text;
    double figure;
  };
  const AmountCase cases[] = {
      {"2,000", 2000},
      {"1,2,3", 123},
      {",,,", 0},
      {"2000", 2000},
      {"2k", 2000},
      {"2K", 2000},
      {"2.5K", 2500},
      {"-3k", -3000},
      {"1e3k", 1e6},
      {"2kk", 2000},
      {"2k5", 2},
      {"K", 0},
      {"k", 0},
      {"", 0},
      {"2K ", 2},
      {"$2,000", 0},
      {"2,000$", 2000},
      {"1,5K", 15000},
      {" 2 k", 2000},
      {"12.34", 12.34f},
      // The product is formed at 56 bits and narrowed once: 4044 exactly,
      // where 1000 times the Real nearest 4.044 would give 4044.000244.
      {"0.1K", 100},
      {"4.044K", 4044},
      {"4160.7k", 4160700},
  };
  for (const AmountCase& amount : cases) {
    SCOPED_TRACE(amount.text);
    EXPECT_EQ(ParseAmountShorthand(amount.text).ToDouble(), amount.figure);
  }
}

TEST(ParseAmountShorthandTest, TooLargeRaisesOverflow) {
  // 1E38 itself is a Real; a thousand times it is not. 1E39 fails already
  // in the conversion.
  for (const char* text : {"1E38K", "1E39", "1,000E36k"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { ParseAmountShorthand(text); }));
  }
  EXPECT_NO_THROW(ParseAmountShorthand("1E38"));
}

TEST(ScanAmountShorthandTest, WholeOnlyWhenEveryCharacterCounts) {
  struct Case {
    const char* text;
    bool whole;
    bool negative;
  };
  const Case cases[] = {
      {"1200000", true, false}, {"1,200,000", true, false}, {"1200k", true, false},
      {"1200K", true, false},   {" 2 k", true, false},      {" 2k", true, false},
      {"1,5K", true, false},    {"1e3k", true, false},      {",,,", true, false},
      {"", true, false},        {"-3k", true, true},        {"-0k", true, false},
      {"-,5", true, true},      {"1.2m", false, false},     {"2k ", false, false},
      {"2kk", false, false},    {"2k5", false, false},      {"$2,000", false, false},
      {"2,000$", false, false}, {"5%", false, false},       {"5#", false, false},
      {"2 000x", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const ShorthandUse use = ScanAmountShorthand(c.text);
    EXPECT_EQ(use.whole, c.whole);
    EXPECT_EQ(use.negative, c.negative);
  }
}

}  // namespace
}  // namespace debtrix
