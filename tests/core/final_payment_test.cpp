#include "core/final_payment.h"

#include <gtest/gtest.h>

#include <string>

#include "core/period_loop.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/text_to_number.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

FinalPaymentCase MakeCase(const char* years, const char* rate, const char* payment,
                          const char* count, const char* principal) {
  FinalPaymentCase c;
  c.years = TextToFigure(years);
  c.rate = TextToFigure(rate);
  c.payment = TextToFigure(payment);
  c.payments_a_year = TextToFigure(count);
  c.principal = TextToFigure(principal);
  return c;
}

Real Cents(int cents) {
  return Real(cents) / Real(100);
}

TEST(FinalPaymentTest, WorkedExamples) {
  struct Example {
    const char* years;
    const char* rate;
    const char* payment;
    const char* count;
    const char* principal;
    int64_t periods;
    const char* shown;  // through "$$#,###.##"
  };
  const Example examples[] = {
      // The Real balance drifts from the cent-exact one (which would give 881.54).
      {"30", "10", "877.57", "12", "100000", 360, "   $881.06"},
      // Ends about 4 cents overpaid.
      {"3", "9", "480.09", "4", "5000", 12, "   $480.05"},
      // Overpaid for months: the balance turns negative and so does its interest.
      {"1", "12", "900", "12", "10000", 12, "   $753.99"},
      // Only the whole periods of 4.5 run.
      {"2.25", "10", "1000", "2", "3000", 4, "   $336.40"},
      // Underpaid: balance and payment are added before the cents are taken
      // (balance x 100 + payment x 100 would give 9,717.09).
      {"3", "17", "478.91", "12", "19000", 36, " $9,717.10"},
      // Overpaid from the sixth month on: the interest of a negative balance
      // is floored, so -1234.7 cents is -12.35, never -12.34.
      {"1", "10", "1000", "12", "5000", 12, "-$6,041.99"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(std::string(e.payment) + " " + e.principal);
    const FinalPaymentRun run =
        RunFinalPayment(MakeCase(e.years, e.rate, e.payment, e.count, e.principal));
    EXPECT_EQ(run.periods_run, e.periods);
    EXPECT_EQ(FormatWithTemplate("$$#,###.##", {run.final_payment}), e.shown);
  }
}

TEST(FinalPaymentTest, NoPeriodBelowOneLeavesPrincipalPlusPayment) {
  for (const char* years : {"0", "0.04", "-3"}) {
    SCOPED_TRACE(years);
    const FinalPaymentRun run = RunFinalPayment(MakeCase(years, "10", "100.004", "12", "5000"));
    EXPECT_EQ(run.periods_run, 0);
    EXPECT_EQ(run.balance, TextToFigure("5000"));
    EXPECT_EQ(run.final_payment, Cents(510000));
  }
  // No period runs, so a count of 0 divides nothing.
  EXPECT_EQ(RunFinalPayment(MakeCase("30", "10", "100", "0", "5000")).final_payment, Real(5100));
}

TEST(FinalPaymentTest, InterestRoundsHalfCentsUpward) {
  // rate x balance x 100 / payments a year comes to exactly +-1234.5 and +-234.5 cents.
  const Real half = Real(1) / Real(2);
  EXPECT_EQ(PeriodInterest(half, Real(2469), Real(100)), Cents(1235));
  EXPECT_EQ(PeriodInterest(half, Real(-2469), Real(100)), Cents(-1234));
  EXPECT_EQ(PeriodInterest(half, Real(469), Real(100)), Cents(235));
  EXPECT_EQ(PeriodInterest(half, Real(-469), Real(100)), Cents(-234));
  // Just below a half goes down.
  EXPECT_EQ(PeriodInterest(half, TextToFigure("2468.998"), Real(100)), Cents(1234));
  // Below 0 as well: -1234.7 cents is -12.35, -1234.2 is -12.34.
  EXPECT_EQ(PeriodInterest(half, TextToFigure("-2469.4"), Real(100)), Cents(-1235));
  EXPECT_EQ(PeriodInterest(half, TextToFigure("-2468.4"), Real(100)), Cents(-1234));
}

TEST(FinalPaymentTest, WholePeriodCountIsTheLoopBound) {
  struct Case {
    Real count;
    int64_t periods;
  };
  const Case cases[] = {
      {Real(0), 0},
      {Real(-7), 0},
      {TextToFigure("0.999"), 0},
      {Real(1), 1},
      {TextToFigure("4.5"), 4},
      {Real(360), 360},
      {Real(16777215), 16777215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.periods);
    EXPECT_EQ(WholePeriodCount(c.count), c.periods);
  }
}

TEST(FinalPaymentTest, CountsARealCannotStepThroughOverflow) {
  for (const char* years : {"16777216", "1E20"}) {
    SCOPED_TRACE(years);
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError,
                       [&] { RunFinalPayment(MakeCase(years, "0", "0", "1", "5000")); }));
  }
}

TEST(FinalPaymentTest, GrowingBalanceOverflows) {
  // A payment far below the interest: the balance doubles every period.
  EXPECT_TRUE(Raises(ErrorNumber::OverflowError,
                     [&] { RunFinalPayment(MakeCase("200", "100", "1", "1", "1000000")); }));
}

}  // namespace
}  // namespace debtrix
