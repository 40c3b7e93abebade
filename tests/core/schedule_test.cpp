#include "core/schedule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/mortgage.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "support/exact_operations.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

// The Real nearest n / 1200, worked out from the exact fraction.
constexpr double kRate12 = 0x1.47ae14p-7;  // 0.0099999997764825821
constexpr double kRate7 = 0x1.7e4b18p-8;   // 0.005833333358168602
constexpr double kRate1 = 0x1.b4e81cp-11;  // 0.00083333335351198912
constexpr double kRate9 = 0x1.eb851ep-8;   // 0.0074999998323619366

TEST(SchedulePeriodicRate, PlainValueOfTheRateTextOver1200) {
  struct Case {
    const char* rate_text;
    double rate;
  };
  // No shorthand: a comma or a K ends the number.
  const Case cases[] = {
      {"12", kRate12}, {"7,5", kRate7}, {"1k", kRate1}, {"  9 ", kRate9}, {"-6", -0x1.47ae14p-8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate_text);
    EXPECT_EQ(SchedulePeriodicRate(c.rate_text).ToDouble(), c.rate);
  }
}

// Every rate with two decimals from 0.01 to 20.00 against an exact
// reference of the rate's own order: the text read to 56 bits, divided by
// 1200 at 56 bits, and only then narrowed to 24. Narrowing the text first
// and dividing the Real gives another rate for about a quarter of them.
TEST(SchedulePeriodicRate, TwoDecimalRatesAreDividedBeforeTheyAreNarrowed) {
  using testing::ExactOperand;
  using testing::ExactResult;
  using testing::ExactRounding;
  using testing::Op;
  using testing::RoundExactly;
  std::vector<std::string> differing;
  for (int hundredths = 1; hundredths <= 2000; ++hundredths) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    const ExactRounding percent =
        RoundExactly(false, hundredths, 100, 0, LongReal::kSignificandBits);
    const ExactRounding monthly =
        ExactResult(Op::kDivide, ExactOperand{false, percent.significand, percent.exponent},
                    ExactOperand{false, 1200, 0}, LongReal::kSignificandBits);
    const ExactRounding narrowed =
        RoundExactly(false, monthly.significand, 1, monthly.exponent, 24);

    const LongReal wide = SchedulePeriodicRate<LongReal>(text);
    if (wide.significand() != monthly.significand || wide.exponent() != monthly.exponent ||
        SchedulePeriodicRate(text).ToDouble() != narrowed.Value()) {
      differing.push_back(text);
    }
  }
  const size_t count = differing.size();
  if (count > 5) differing.resize(5);  // the first few are enough to look into
  EXPECT_EQ(count, 0u) << "rates that differ, the first: " << ::testing::PrintToString(differing);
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

// Worked in single precision, one rounding a step: 1000 at 12 %, 340 a
// month. The interest is the rate times the balance before the payment.
TEST(ScheduleListing, OnePaymentStepByStep) {
  ScheduleState state = StartSchedule("12", Real(1000), Real(3), Real(340));
  const ScheduleRow first = NextPayment(state);
  EXPECT_EQ(first.payment_number, Real(1));
  EXPECT_EQ(first.interest.ToDouble(), 10.0);  // 0.0099999998 x 1000, rounded
  EXPECT_EQ(first.principal_part.ToDouble(), 330.0);
  EXPECT_EQ(first.balance.ToDouble(), 670.0);
  EXPECT_EQ(state.balance, first.balance);
  const ScheduleRow second = NextPayment(state);
  EXPECT_EQ(second.payment_number, Real(2));
  EXPECT_EQ(second.interest.ToDouble(), 6.699999809265137);  // 0.0099999998 x 670
  EXPECT_EQ(second.principal_part.ToDouble(), 333.29998779296875);
  EXPECT_EQ(second.balance.ToDouble(), 336.70001220703125);
}

TEST(ScheduleListing, OvershootHoldsBalanceAtZero) {
  // The last payment repays more than is owed: the balance shows 0 and the
  // last payment is the monthly payment (within rounding).
  ScheduleState state = StartSchedule("12", Real(150), Real(2), Real(100));
  ScheduleRow last;
  EXPECT_EQ(CountLines(state, &last), 2);
  EXPECT_TRUE(last.balance.IsZero());
  EXPECT_FALSE(last.balance.IsNegative());
  // 150 - 98.5 = 51.5 owed; the second payment's principal is 99.485.
  EXPECT_EQ(last.interest.ToDouble(), 0.51499998569488525);
  EXPECT_EQ(last.principal_part.ToDouble(), 99.485000610351562);
  EXPECT_EQ(LastPayment(last).ToDouble(), 100.0);
}

TEST(ScheduleListing, BalanceLeftIsAddedToTheLastPayment) {
  ScheduleState state = StartSchedule("12", Real(300), Real(2), Real(100));
  ScheduleRow last;
  CountLines(state, &last);
  // 300 at 12 %, two payments of 100: 105.03 is still owed after the second.
  EXPECT_EQ(last.interest.ToDouble(), 2.0299999713897705);
  EXPECT_EQ(last.principal_part.ToDouble(), 97.970001220703125);
  EXPECT_EQ(last.balance.ToDouble(), 105.02999877929688);
  // (principal part + interest) + balance, rounded twice.
  EXPECT_EQ(LastPayment(last).ToDouble(), 205.02999877929688);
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
