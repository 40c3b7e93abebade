/*
 * Checks that RunLoanTerm works out how many payments, and how many years, repay a loan. Cases
 * typed as text go through MakeCase; the random ones are built as Real values and held against the
 * same steps done in plain float. Results are compared to the last bit, rounded to a whole count
 * or through the printed field. The error tests tell failures raised by the run itself from the
 * overflow raised only when its count is rounded.
 */
#include "core/loan_term.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

LoanTermCase MakeCase(const char* principal, const char* count, const char* payment,
                      const char* rate) {
  LoanTermCase c;
  c.principal = TextToFigure(principal);
  c.payments_a_year = TextToFigure(count);
  c.payment = TextToFigure(payment);
  c.rate = TextToFigure(rate);
  return c;
}

TEST(LoanTermTest, WorkedExamples) {
  struct Example {
    const char* principal;
    const char* count;
    const char* payment;
    const char* rate;
    int payments;
    const char* years;  // through "##.#"
  };
  // In the second row 1 - 1000 / 1000.01 leaves about 0.00001, so the logarithm works on what
  // little survives the subtraction.
  const Example examples[] = {
      {"100000", "12", "1028.61", "12", 360, "30.0"},
      // One cent above the first period's interest.
      {"100000", "12", "1000.01", "12", 1157, "96.4"},
      {"10000", "12", "888.49", "12", 12, " 1.0"},
      // Beyond the field's width.
      {"100000", "1", "1100", "1", 241, "%241.0"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(std::string(e.payment));
    const LoanTermRun run = RunLoanTerm(MakeCase(e.principal, e.count, e.payment, e.rate));
    EXPECT_EQ(RoundToWhole(run.payment_count), e.payments);
    EXPECT_EQ(FormatWithTemplate("##.#", {run.years}), e.years);
  }
}

float FloatOf(Real x) {
  return static_cast<float>(x.ToDouble());
}

// The program's own logarithm, on a float.
float LnOf(float x) {
  // Both sides of the comparison share Ln, so an error in the logarithm itself would not show
  // here; only the steps around it are tested.
  return FloatOf(Ln(Real::FromDouble(x)));
}

TEST(LoanTermTest, EveryStepRoundsInItsOwnOrder) {
  // Within the normal range a Real rounds as IEEE single does, so plain float
  // steps taken in the same order (with the same logarithm) agree to the last bit.
  std::mt19937 random(20240612);
  std::uniform_real_distribution<double> principal(500, 2e6);
  std::uniform_real_distribution<double> rate(0.25, 30);
  std::uniform_real_distribution<double> margin(1.001, 3);
  const int counts[] = {1, 2, 4, 12, 26, 52};
  std::uniform_int_distribution<int> count_index(0, 5);
  for (int i = 0; i < 2000; ++i) {
    LoanTermCase c;
    c.principal = Real::FromDouble(principal(random));
    c.rate = Real::FromDouble(rate(random));
    c.payments_a_year = Real(counts[count_index(random)]);
    const float p = FloatOf(c.principal), r = FloatOf(c.rate), n = FloatOf(c.payments_a_year);

    float first = 100.0f * n;
    first = p / first;
    first = first * r;
    // A margin of at least 1.001 keeps the payment above the first interest; otherwise 1 -
    // interest / payment would not be positive and the run would raise an error instead.
    c.payment = Real::FromDouble(first * margin(random));
    const float pay = FloatOf(c.payment);

    // With 100000, 12, 1028.61 and 12 from the worked examples: a becomes 1 - 1000 / 1028.61,
    // about 0.0278, whose logarithm is -3.582; l2 is 12 x ln 1.01, about 0.1194; the negated
    // quotient is about 30.0 years.
    float a = n * pay;
    a = a * 100.0f;
    a = p / a;
    a = a * r;
    a = 1.0f - a;
    const float l1 = LnOf(a);
    float b = r / 100.0f;
    b = b / n;
    b = b + 1.0f;
    float l2 = LnOf(b);
    l2 = l2 * n;
    const float years = -(l1 / l2);

    const LoanTermRun run = RunLoanTerm(c);
    SCOPED_TRACE(FormatWithTemplate("$$#,###,###.##", {c.principal}) + " at " +
                 FormatWithTemplate("##.#", {c.rate}));
    ASSERT_EQ(FloatOf(run.first_interest), first);
    ASSERT_EQ(FloatOf(run.years), years);
    ASSERT_EQ(FloatOf(run.payment_count), n * years);
  }
}

TEST(LoanTermTest, PaymentNotAboveFirstInterestIsInconsistent) {
  // The first interest is 100000 / 1200 x 12 = 1000, so the first payment sits exactly on the
  // limit: equality is refused too.
  for (const char* payment : {"1000", "999.99", "-5"}) {
    SCOPED_TRACE(payment);
    EXPECT_TRUE(Raises(ErrorNumber::InconsistentDataError,
                       [&] { RunLoanTerm(MakeCase("100000", "12", payment, "12")); }));
  }
}

TEST(LoanTermTest, NegativeRateIsComputedWith) {
  const LoanTermRun run = RunLoanTerm(MakeCase("100000", "12", "1000", "-5"));
  // Without interest 100 payments would do; negative interest needs fewer:
  // 83.4193 by the formula in double precision.
  EXPECT_EQ(run.first_interest.ToDouble(), -416.66668701171875);
  EXPECT_EQ(run.payment_count.ToDouble(), 83.419425964355469);
  EXPECT_EQ(RoundToWhole(run.payment_count), 83);
  EXPECT_EQ(run.years.ToDouble(), 6.9516186714172363);
}

TEST(LoanTermTest, ArithmeticErrors) {
  struct Case {
    const char* rate;
    ErrorNumber expected;
  };
  // The payment of 1000 exceeds the first interest in each row, so the inconsistent data check
  // passes and the arithmetic error is reached.
  const Case cases[] = {
      // 1 + rate / (100 x 12) is 1: the logarithm below is 0.
      {"1E-7", ErrorNumber::DivisionByZeroError},
      // 1 + rate / (100 x 12) is 0.
      {"-1200", ErrorNumber::IllegalFunctionCallError},
      {"-2400", ErrorNumber::IllegalFunctionCallError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_TRUE(Raises(c.expected, [&] { RunLoanTerm(MakeCase("100000", "12", "1000", c.rate)); }));
  }
}

TEST(LoanTermTest, CountTooLargeForAWholeNumberOverflowsWhenRounded) {
  // A tiny rate: the term runs to thousands of years.
  const LoanTermRun run = RunLoanTerm(MakeCase("100000", "12", "0.1", "0.001"));
  // The run must succeed with the unrounded count, about two million; the error belongs to
  // RoundToWhole alone.
  EXPECT_GT(run.payment_count, Real(32767));
  EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { RoundToWhole(run.payment_count); }));
}

}  // namespace
}  // namespace debtrix
