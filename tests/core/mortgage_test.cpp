#include "core/mortgage.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/errors.h"
#include "numfmt/picture_template.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

std::string Money14(Real x) {
  return FormatWithTemplate("$$#,###,###.##", {x});
}
std::string Money13(Real x) {
  return FormatWithTemplate("$$,###,###.##", {x});
}

MortgageCase Summary(const char* amount, const char* rate, const char* term) {
  MortgageCase mortgage = ReadMortgageCase(amount, rate, term);
  ComputeMonthlyPayment(mortgage);
  ComputeTotalInterest(mortgage);
  return mortgage;
}

// The expected figures were worked out step by step in single precision,
// the whole powers by repeated squaring.
TEST(MortgageSummary, PaymentAndInterestAsShown) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* term;
    int payment_count;
    const char* payment;
    const char* interest;
  };
  const Case cases[] = {
      {"100000", "12", "30", 360, "     $1,028.61", "  $270,300.56"},
      {"100k", "12", "30", 360, "     $1,028.61", "  $270,300.56"},
      {"100,000", "12", "30", 360, "     $1,028.61", "  $270,300.56"},
      {"0", "12", "30", 360, "         $0.00", "        $0.00"},
      {"10000", "9", "2.5", 30, "       $373.48", "    $1,204.34"},
      // A negative term is taken as it comes: a negative count and payment.
      {"10000", "9", "-1", -12, "      -$799.51", "     -$405.92"},
      // 167154.125 exactly: the half cent rounds up.
      {"250000", "7.5", "15", 180, "     $2,317.52", "  $167,154.13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " at " + c.rate + " for " + c.term);
    const MortgageCase mortgage = Summary(c.amount, c.rate, c.term);
    EXPECT_EQ(mortgage.payment_count, Real(c.payment_count));
    EXPECT_EQ(Money14(mortgage.monthly_payment), c.payment);
    EXPECT_EQ(Money13(mortgage.total_interest), c.interest);
  }
}

TEST(MortgageSummary, ThirtyYearsAtTwelvePercentExactFigures) {
  const MortgageCase mortgage = Summary("100000", "12", "30");
  EXPECT_EQ(mortgage.principal, Real(100000));
  EXPECT_EQ(mortgage.monthly_rate.ToDouble(), static_cast<double>(0.01f));
  EXPECT_EQ(mortgage.growth_factor.ToDouble(), static_cast<double>(1.01f));
  EXPECT_EQ(mortgage.monthly_payment.ToDouble(), 1028.6126708984375);
  EXPECT_EQ(mortgage.total_interest.ToDouble(), 270300.5625);
}

TEST(MortgageSummary, TextsKeptAsTypedFiguresFromShorthand) {
  const MortgageCase mortgage = ReadMortgageCase("2,000", "7,5", "1k");
  EXPECT_EQ(mortgage.amount_text, "2,000");
  EXPECT_EQ(mortgage.rate_text, "7,5");
  EXPECT_EQ(mortgage.term_text, "1k");
  EXPECT_EQ(mortgage.principal, Real(2000));
  EXPECT_EQ(mortgage.rate, Real(75));
  EXPECT_EQ(mortgage.payment_count, Real(1000));
}

TEST(MortgageSummary, RateDividedBy100ThenBy12) {
  // 0.05 percent tells the two divisions from one division by 1200, which
  // would give 4.166666622040793e-05. Worked in single precision.
  const MortgageCase mortgage = Summary("1000", "0.05", "1");
  EXPECT_EQ(mortgage.rate.ToDouble(), 0.00050000002374872565);
  EXPECT_EQ(mortgage.monthly_rate.ToDouble(), 4.166666985838674e-05);
  EXPECT_EQ(mortgage.growth_factor.ToDouble(), 1.0000417232513428);
}

// The term is used as typed: 2.55 years are 30.599998 payments (12 times
// the Real nearest 2.55), not 30 or 31, and the payment falls between those
// of 2.5 and 2.6 years. The total interest is that count times the payment,
// less the principal.
TEST(MortgageSummary, FractionalTermUsedUnrounded) {
  struct Case {
    const char* term;
    double payment_count;
    double payment;
    double interest;
  };
  const Case cases[] = {
      {"2.5", 30.0, 373.4781494140625, 1204.3447265625},
      {"2.55", 30.599998474121094, 366.94580078125, 1228.541015625},
      {"2.6", 31.19999885559082, 360.666015625, 1252.779296875},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const MortgageCase mortgage = Summary("10000", "9", c.term);
    EXPECT_EQ(mortgage.payment_count.ToDouble(), c.payment_count);
    EXPECT_EQ(mortgage.monthly_payment.ToDouble(), c.payment);
    EXPECT_EQ(mortgage.total_interest.ToDouble(), c.interest);
  }
}

TEST(MortgageSummary, ArithmeticErrors) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* term;
    ErrorNumber error;
  };
  const Case cases[] = {
      {"100000", "12", "0", ErrorNumber::DivisionByZeroError},
      {"0", "12", "0", ErrorNumber::DivisionByZeroError},
      // 1 + monthly rate is 1 in Real arithmetic.
      {"100000", "0.00001", "30", ErrorNumber::DivisionByZeroError},
      {"100000", "12", "100000", ErrorNumber::OverflowError},
      // A negative growth factor to a fractional power.
      {"100000", "-1300", "2.55", ErrorNumber::IllegalFunctionCallError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " at " + c.rate + " for " + c.term);
    MortgageCase mortgage = ReadMortgageCase(c.amount, c.rate, c.term);
    EXPECT_TRUE(Raises(c.error, [&] { ComputeMonthlyPayment(mortgage); }));
  }
}

TEST(MortgageSummary, ShorthandOverflowRaisedWhenReading) {
  EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { ReadMortgageCase("1E38K", "12", "30"); }));
}

}  // namespace
}  // namespace debtrix
