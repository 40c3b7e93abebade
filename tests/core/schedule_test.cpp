#include "core/schedule.h"

#include <gtest/gtest.h>

#include "core/mortgage.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

Real Narrowed(int numerator) {
  return Narrow(LongReal::FromInt(numerator) / LongReal::FromInt(1200));
}

TEST(SchedulePeriodicRate, PlainValueOfTheRateTextOver1200) {
  struct Case {
    const char* rate_text;
    int plain_value;
  };
  // No shorthand: a comma or a K ends the number.
  const Case cases[] = {{"12", 12}, {"7,5", 7}, {"1k", 1}, {"  9 ", 9}, {"-6", -6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate_text);
    EXPECT_EQ(SchedulePeriodicRate(c.rate_text), Narrowed(c.plain_value));
  }
}

TEST(SchedulePeriodicRate, AgreesWithTheSummaryRateWithinRounding) {
  MortgageCase mortgage = ReadMortgageCase("1000", "7.5", "1");
  ComputeMonthlyPayment(mortgage);
  const double periodic = SchedulePeriodicRate("7.5").ToDouble();
  EXPECT_NEAR(periodic, mortgage.monthly_rate.ToDouble(), 2e-7 * periodic);
  EXPECT_EQ(periodic, static_cast<double>(0.00625f));
}

// Runs the listing's arithmetic to its end; returns the number of lines.
int CountLines(ScheduleState state, ScheduleRow* last = nullptr) {
  int lines = 0;
  ScheduleRow row;
  do {
    row = NextPayment(state);
    ++lines;
  } while (MorePayments(state));
  if (last) *last = row;
  return lines;
}

TEST(ScheduleListing, NumberOfLines) {
  struct Case {
    double payment_count;
    int lines;
  };
  const Case cases[] = {{360, 360}, {30.6, 31}, {30, 30}, {1, 1}, {0.5, 1}, {-12, 1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payment_count);
    const ScheduleState state =
        StartSchedule("12", Real(1000), Real::FromDouble(c.payment_count), Real(100));
    EXPECT_EQ(CountLines(state), c.lines);
  }
}

TEST(ScheduleListing, OnePaymentStepByStep) {
  ScheduleState state = StartSchedule("12", Real(1000), Real(3), Real(340));
  const Real rate = Narrowed(12);
  const ScheduleRow first = NextPayment(state);
  EXPECT_EQ(first.payment_number, Real(1));
  EXPECT_EQ(first.interest, rate * Real(1000));
  EXPECT_EQ(first.principal_part, Real(340) - first.interest);
  EXPECT_EQ(first.balance, Real(1000) - first.principal_part);
  EXPECT_EQ(state.balance, first.balance);
  const ScheduleRow second = NextPayment(state);
  EXPECT_EQ(second.payment_number, Real(2));
  EXPECT_EQ(second.interest, rate * first.balance);
}

TEST(ScheduleListing, OvershootHoldsBalanceAtZero) {
  // The last payment repays more than is owed: the balance shows 0 and the
  // last payment is the monthly payment (within rounding).
  ScheduleState state = StartSchedule("12", Real(150), Real(2), Real(100));
  ScheduleRow last;
  EXPECT_EQ(CountLines(state, &last), 2);
  EXPECT_TRUE(last.balance.IsZero());
  EXPECT_FALSE(last.balance.IsNegative());
  EXPECT_NEAR(LastPayment(last).ToDouble(), 100.0, 1e-4);
}

TEST(ScheduleListing, BalanceLeftIsAddedToTheLastPayment) {
  ScheduleState state = StartSchedule("12", Real(300), Real(2), Real(100));
  ScheduleRow last;
  CountLines(state, &last);
  EXPECT_GT(last.balance, Real(0));
  EXPECT_EQ(LastPayment(last), (last.principal_part + last.interest) + last.balance);
  EXPECT_NEAR(LastPayment(last).ToDouble(), 100.0 + last.balance.ToDouble(), 1e-4);
}

TEST(ScheduleListing, CountBeyondTheRealPaymentNumberRaisesOverflow) {
  const Real limit = Real(1 << 24);
  // limit + 2 is the next Real above 2^24.
  for (Real count : {limit, limit + Real(2), limit + limit, Real::FromDouble(1e30)}) {
    SCOPED_TRACE(count.ToDouble());
    EXPECT_TRUE(Raises(ErrorNumber::OverflowError,
                       [&] { StartSchedule("12", Real(1000), count, Real(10)); }));
  }
  // Below 2^24 the payment number still counts up to the count exactly.
  for (Real count : {limit - Real(1), limit - Real(2)}) {
    SCOPED_TRACE(count.ToDouble());
    ScheduleState state = StartSchedule("12", Real(1000), count, Real(10));
    state.payment_number = count - Real(2);
    NextPayment(state);
    EXPECT_TRUE(MorePayments(state));
    NextPayment(state);
    EXPECT_EQ(state.payment_number, count);
    EXPECT_FALSE(MorePayments(state));
  }
}

}  // namespace
}  // namespace debtrix
