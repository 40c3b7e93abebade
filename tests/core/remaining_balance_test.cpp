#include "core/remaining_balance.h"

#include <gtest/gtest.h>

#include <string>

#include "core/final_payment.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

RemainingBalanceCase MakeCase(const char* count, const char* rate, const char* payment,
                              const char* principal, const char* this_year, const char* years) {
  RemainingBalanceCase c;
  c.payments_a_year = TextToFigure(count);
  c.rate = TextToFigure(rate);
  c.payment = TextToFigure(payment);
  c.principal = TextToFigure(principal);
  c.payments_this_year = TextToFigure(this_year);
  c.years = TextToFigure(years);
  return c;
}

std::string Shown(const RemainingBalanceRun& run) {
  return FormatWithTemplate("$$#,###,###.##", {run.shown_balance});
}

TEST(RemainingBalanceTest, PaymentsMadeCountFullYearsAndThisYear) {
  struct Example {
    const char* this_year;
    const char* years;
    const char* payments_made;  // plain figure text
    int64_t periods;
  };
  const Example examples[] = {
      {"4", "3", " 28", 28},    // 2 full years and 4
      {"0", "1", " 0", 0},      // nothing paid yet
      {"0", "0", " 0", 0},      // years below 1 count as 1
      {"0", "", " 0", 0},       // an empty answer too
      {"0", "2.5", " 12", 12},  // one full year before the current one
      {"2.5", "1", " 2.5", 2},  // a fractional count runs its whole periods
      {"-3", "1", "-3", 0},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(std::string(e.this_year) + " / " + e.years);
    const RemainingBalanceRun run =
        RunRemainingBalance(MakeCase("12", "10", "877.57", "100000", e.this_year, e.years));
    EXPECT_EQ(PlainFigureText(run.payments_made), e.payments_made);
    EXPECT_EQ(run.periods_run, e.periods);
    if (e.periods == 0) {
      EXPECT_EQ(Shown(run), "   $100,000.00");
    }
  }
}

TEST(RemainingBalanceTest, BalancesAfterPayments) {
  struct Example {
    const char* count;
    const char* rate;
    const char* payment;
    const char* principal;
    const char* this_year;
    const char* years;
    const char* shown;
  };
  const Example examples[] = {
      // Interest 1 % a month on whole cents: 10000 -> 9200 -> 8392 -> 7575.92.
      {"12", "12", "900", "10000", "3", "1", "     $7,575.92"},
      // Overpaid by the 12th payment; a negative balance is shown with its sign.
      {"4", "9", "480.09", "5000", "4", "3", "        -$0.04"},
      {"12", "12", "900", "10000", "12", "1", "      -$146.01"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(std::string(e.payment) + " " + e.this_year + " " + e.years);
    const RemainingBalanceRun run = RunRemainingBalance(
        MakeCase(e.count, e.rate, e.payment, e.principal, e.this_year, e.years));
    EXPECT_EQ(Shown(run), e.shown);
  }
}

TEST(RemainingBalanceTest, AgreesWithTheLastPaymentAfterTheWholeTerm) {
  // 30 years of 12 payments: what is left plus one payment is the last payment.
  const RemainingBalanceRun run =
      RunRemainingBalance(MakeCase("12", "10", "877.57", "100000", "12", "30"));
  EXPECT_EQ(run.periods_run, 360);
  FinalPaymentCase last;
  last.years = Real(30);
  last.rate = Real(10);
  last.payment = TextToFigure("877.57");
  last.payments_a_year = Real(12);
  last.principal = Real(100000);
  const FinalPaymentRun final_run = RunFinalPayment(last);
  EXPECT_EQ(run.balance, final_run.balance);
  EXPECT_EQ(FormatWithTemplate("$$#,###.##", {final_run.final_payment}), "   $881.06");
}

TEST(RemainingBalanceTest, LongestCountFinishesAndTheNextOverflows) {
  // 1 % a year at 12 a year pays exactly the interest: the balance stays put.
  const RemainingBalanceRun run =
      RunRemainingBalance(MakeCase("12", "1.2", "100", "100000", "16777215", "1"));
  EXPECT_EQ(run.periods_run, 16777215);
  EXPECT_EQ(Shown(run), "   $100,000.00");

  for (const char* this_year : {"16777216", "1E30"}) {
    SCOPED_TRACE(this_year);
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] {
      RunRemainingBalance(MakeCase("12", "1.2", "100", "100000", this_year, "1"));
    }));
  }
}

TEST(RemainingBalanceTest, GrowingBalanceOverflows) {
  EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] {
    RunRemainingBalance(MakeCase("1", "100", "1", "1000000", "0", "300"));
  }));
}

}  // namespace
}  // namespace debtrix
