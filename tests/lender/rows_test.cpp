#include "lender/rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "lender/annuity.h"
#include "lender_kit.h"

namespace debtrix {
namespace {

using testing::ExpectRow;

// Every kind of lanes a batch can run in (on a machine without the wider
// vectors, the widest it has).
constexpr std::pair<Lanes, const char*> kEveryLanes[] = {
    {Lanes::kWidest, "widest"}, {Lanes::kQuads, "fours"}, {Lanes::kPairs, "pairs"}};

PeriodicRate RateOf(Decimal percent, int64_t per_year) {
  const Outcome<PeriodicRate> rate = MakePeriodicRate(percent, per_year);
  EXPECT_TRUE(rate);
  return rate.value;
}

std::vector<Row> RowsOf(const Loan& loan, const Plan& plan, Outcome<Totals>* totals = nullptr) {
  std::vector<Row> rows;
  const Outcome<Totals> t = RunRows(loan, plan, [&](const Row& row) { rows.push_back(row); });
  if (totals) *totals = t;
  return rows;
}

// Totals that must be another loop's, field by field.
void ExpectTotals(const Totals& got, const Totals& want) {
  EXPECT_EQ(got.count, want.count);
  EXPECT_EQ(got.last_payment, want.last_payment);
  EXPECT_EQ(got.total_interest, want.total_interest);
  EXPECT_EQ(got.total_paid, want.total_paid);
  EXPECT_EQ(got.balance, want.balance);
  EXPECT_EQ(got.repaid, want.repaid);
}

// 10,000 at 9 % for 3 months, M = 3,383.46, each row worked by hand:
//   1: 10,000.00 x 0.0075 = 75.00;          3,383.46 - 75.00 = 3,308.46; 6,691.54 left
//   2: 6,691.54 x 0.0075 = 50.18655 -> 50.19; 3,333.27;                  3,358.27 left
//   3: 3,358.27 x 0.0075 = 25.187 -> 25.19;  the last row: 3,358.27 + 25.19 = 3,383.46
TEST(RunRows, ThreeMonthLoanWorkedByHand) {
  const std::vector<Row> rows = RowsOf({1000000, RateOf({9, 0}, 12), 3, 338346}, Plan{});
  ASSERT_EQ(rows.size(), 3u);
  ExpectRow(rows[0], {1, 338346, 7500, 330846, 0, 669154});
  ExpectRow(rows[1], {2, 338346, 5019, 333327, 0, 335827});
  ExpectRow(rows[2], {3, 338346, 2519, 335827, 0, 0});
}

// 2,000 at 0 % over 3: M = 666.67 (666.666... up), so the last row pays
// what is left, 1 cent less: 2,000.00 - 2 x 666.67 = 666.66.
TEST(RunRows, ZeroRateLastRowPaysWhatIsLeft) {
  const std::vector<Row> rows = RowsOf({200000, RateOf({0, 0}, 12), 3, 66667}, Plan{});
  ASSERT_EQ(rows.size(), 3u);
  ExpectRow(rows[1], {2, 66667, 0, 66667, 0, 66666});
  ExpectRow(rows[2], {3, 66666, 0, 66666, 0, 0});
}

// When M is rounded down the last row pays a little more than M: 1,000 at
// 0 % over 3 is 333.33 a month and 333.34 at the end.
TEST(RunRows, LastRowMayPayMoreThanM) {
  const std::vector<Row> rows = RowsOf({100000, RateOf({0, 0}, 12), 3, 33333}, Plan{});
  ASSERT_EQ(rows.size(), 3u);
  ExpectRow(rows[2], {3, 33334, 0, 33334, 0, 0});
}

// 1,000 at 12 % (1 % a month) paying 300: rows 1-3 as usual, and a lump of
// 200 with payment 3 ends the loan there.
//   1: 10.00 interest, 290.00 principal, 710.00 left
//   2:  7.10,          292.90,           417.10 left
//   3:  4.17; 417.10 + 4.17 = 421.27 <= 300 + 200: the last, paying 421.27,
//       of which 121.27 is above M
TEST(RunRows, LumpThatEndsTheLoan) {
  const Outcome<Plan> plan = MakePlan(0, {{3, 20000}});
  ASSERT_TRUE(plan);
  Outcome<Totals> totals;
  const std::vector<Row> rows =
      RowsOf({100000, RateOf({12, 0}, 12), 12, 30000}, plan.value, &totals);
  ASSERT_EQ(rows.size(), 3u);
  ExpectRow(rows[0], {1, 30000, 1000, 29000, 0, 71000});
  ExpectRow(rows[1], {2, 30000, 710, 29290, 0, 41710});
  ExpectRow(rows[2], {3, 42127, 417, 41710, 12127, 0});
  EXPECT_EQ(rows[1].plan_extra, 0);
  EXPECT_EQ(rows[2].plan_extra, 20000);
  ASSERT_TRUE(totals);
  EXPECT_EQ(totals.value.count, 3);
  EXPECT_EQ(totals.value.total_interest, 1000 + 710 + 417);
  EXPECT_EQ(totals.value.total_paid, 30000 + 30000 + 42127);
  EXPECT_TRUE(totals.value.repaid);
}

// A constant extra and lumps given out of order and twice for one payment.
TEST(RunRows, ExtraAndLumpsAddToThePrincipal) {
  const Outcome<Plan> plan = MakePlan(1000, {{2, 5000}, {1, 100}, {2, 2500}, {99, 1}});
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan.value.lumps.size(), 3u);
  EXPECT_EQ(plan.value.lumps[1].number, 2);
  EXPECT_EQ(plan.value.lumps[1].amount, 7500);
  const std::vector<Row> rows = RowsOf({100000, RateOf({12, 0}, 12), 12, 30000}, plan.value);
  ASSERT_GE(rows.size(), 2u);
  // 1: pays 300 + 10 + 1 = 311.00, interest 10.00: 301.00 principal
  ExpectRow(rows[0], {1, 31100, 1000, 30100, 1100, 69900});
  // 2: pays 300 + 10 + 75 = 385.00, interest 6.99
  ExpectRow(rows[1], {2, 38500, 699, 37801, 8500, 32099});
}

TEST(RunRows, PaymentThatDoesNotCoverTheInterestIsAnError) {
  struct Case {
    Loan loan;
    LenderError error;
  };
  const PeriodicRate one_percent = RateOf({12, 0}, 12);
  const Case cases[] = {
      {{100000, one_percent, 12, 1000}, LenderError::PaymentTooSmall},  // pays the interest only
      {{100000, one_percent, 12, 999}, LenderError::PaymentTooSmall},
      {{100000, one_percent, 12, 1001}, LenderError::None},
      // One payment: the last row pays whatever is due.
      {{100000, one_percent, 1, 0}, LenderError::None},
      {{100000, RateOf({0, 0}, 12), 12, 0}, LenderError::PaymentTooSmall},
      // Paying a cent of principal a row runs past the longest loan.
      {{kMaxCents / 10, RateOf({0, 0}, 12), kOpenEnded, 1}, LenderError::TooManyPayments},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunRows(c.loan).error, c.error) << c.loan.payment;
  }
}

TEST(RunRows, StopsWhereTheCallbackSays) {
  int calls = 0;
  const Outcome<Totals> totals =
      RunRows({40000000, RateOf({65, 1}, 12), 360, 252827}, Plan{}, [&](const Row& row) {
        ++calls;
        return row.number < 12;
      });
  ASSERT_TRUE(totals);
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(totals.value.count, 12);
  EXPECT_EQ(totals.value.balance, 39552914);
  EXPECT_FALSE(totals.value.repaid);
}

TEST(MakePlan, RefusesNegativeAmountsAndNumbersBelowOne) {
  EXPECT_EQ(MakePlan(-1, {}).error, LenderError::OutOfRange);
  EXPECT_EQ(MakePlan(0, {{0, 100}}).error, LenderError::OutOfRange);
  EXPECT_EQ(MakePlan(0, {{1, -100}}).error, LenderError::OutOfRange);
  EXPECT_EQ(MakePlan(0, {{1, kMaxCents}, {1, 1}}).error, LenderError::OutOfRange);
}

// A seeded table of random loans, with and without plans: every row adds
// up, the balance never rises and ends at 0, the count never exceeds N and
// the totals are the rows' sums.
TEST(RunRows, RowsAddUpOnRandomLoans) {
  std::mt19937_64 random(31);
  const int64_t per_years[] = {1, 2, 4, 12, 26, 52};
  for (int trial = 0; trial < 2000; ++trial) {
    const Cents principal = 1 + static_cast<Cents>(random() % 200'000'000);
    const int64_t per_year = per_years[random() % 6];
    const PeriodicRate rate =
        RateOf({static_cast<int64_t>(random() % (trial % 7 ? 250000 : 1)), 4}, per_year);
    const int64_t count = 1 + static_cast<int64_t>(random() % 480);
    const Cents payment = RegularPayment(principal, rate, count).value;
    Plan plan;
    if (trial % 3 == 0) {
      std::vector<Lump> lumps;
      for (int k = 0; k < 3; ++k) {
        lumps.push_back({1 + static_cast<int64_t>(random() % count),
                         static_cast<Cents>(random() % (principal / 4 + 1))});
      }
      plan = MakePlan(static_cast<Cents>(random() % (payment / 2 + 1)), lumps).value;
    }
    const Loan loan{principal, rate, count, payment};
    SCOPED_TRACE(::testing::Message() << principal << " at " << rate.num << "/" << rate.den << " x "
                                      << count << " paying " << payment);
    Cents balance = principal, interest = 0, paid = 0;
    int64_t rows = 0;
    const Outcome<Totals> totals = RunRows(loan, plan, [&](const Row& row) {
      ++rows;
      EXPECT_EQ(row.number, rows);
      EXPECT_EQ(row.interest + row.principal, row.payment);
      EXPECT_EQ(balance - row.principal, row.balance);
      EXPECT_GE(row.principal, 0);
      EXPECT_LE(row.balance, balance);
      EXPECT_GE(row.balance, 0);
      balance = row.balance;
      interest += row.interest;
      paid += row.payment;
    });
    if (!totals) {
      // At a steep rate over many periods the level payment is the first
      // interest and a fraction of a cent, and rounding can leave it at or
      // below the rounded interest: the row after the last one run must be
      // one that does not cover its interest.
      ASSERT_EQ(totals.error, LenderError::PaymentTooSmall);
      const int64_t k = rows + 1;
      Cents extra = plan.extra;
      for (const Lump& lump : plan.lumps) extra += lump.number == k ? lump.amount : 0;
      const Cents due_interest = PeriodInterest(balance, rate);
      EXPECT_LT(k, count);
      EXPECT_GT(balance + due_interest, payment + extra);
      EXPECT_LE(payment + extra, due_interest);
      continue;
    }
    EXPECT_EQ(balance, 0);
    EXPECT_TRUE(totals.value.repaid);
    EXPECT_LE(rows, count);
    EXPECT_EQ(totals.value.count, rows);
    EXPECT_EQ(totals.value.total_interest, interest);
    EXPECT_EQ(totals.value.total_paid, paid);
    EXPECT_EQ(paid, principal + interest);
  }
}

// A row's interest a half cent exactly on the largest balances: the
// fixed-point guess at it falls short of the half by up to balance / 2^64
// of a cent, so close to the next cent that only the guess's margin sends
// it to be settled in 128 bits, where it rounds up. On one payment the
// interest is all the loan's interest, in every loop.
TEST(RunRows, HalfCentTiesOnTheLargestBalancesRoundUp) {
  // 13.75 % and 11.5 % monthly fall shortest, by about 2^49.7 and 2^49.2 of 2^64.
  const Decimal percents[] = {{1375, 2}, {115, 1}, {65, 1}, {75, 1}, {45, 1}, {216, 1}, {6, 0}};
  std::vector<Loan> loans;
  std::vector<Cents> ups;
  for (const Decimal& percent : percents) {
    const PeriodicRate rate = RateOf(percent, 12);
    // The largest balances B with B x num / den a whole number and a half.
    int ties = 0;
    for (Cents balance = kMaxCents; ties < 3 && balance > kMaxCents - 4 * rate.den; --balance) {
      const __int128 twice = 2 * static_cast<__int128>(balance) * rate.num;
      if (twice % (2 * rate.den) != rate.den) continue;
      ++ties;
      loans.push_back({balance, rate, 1, 0});
      ups.push_back(static_cast<Cents>((twice + rate.den) / (2 * rate.den)));
    }
    ASSERT_EQ(ties, 3) << percent.digits;
  }
  std::vector<Outcome<Totals>> batch(loans.size());
  RunRowsBatch(loans, batch);
  for (size_t i = 0; i < loans.size(); ++i) {
    const Loan& loan = loans[i];
    SCOPED_TRACE(::testing::Message()
                 << loan.principal << " at " << loan.rate.num << "/" << loan.rate.den);
    EXPECT_EQ(PeriodInterest(loan.principal, loan.rate), ups[i]);
    EXPECT_EQ(RunRows(loan).value.total_interest, ups[i]);
    EXPECT_EQ(RunRows(loan, Plan{}).value.total_interest, ups[i]);
    EXPECT_EQ(batch[i].value.total_interest, ups[i]);
  }
}

// The totals alone (the loop a tape runs for every loan) are the general
// loop's, errors included: level payments, payments a little short or long,
// open-ended loans and counts cut short; and so are they when the rows stop
// at a row asked for (before the loan ends, at its last row, beyond it, or
// at none below 1).
TEST(RunRows, TotalsAloneAreTheGeneralLoops) {
  std::mt19937_64 random(47);
  const int64_t per_years[] = {1, 4, 12, 26, 52};
  for (int trial = 0; trial < 3000; ++trial) {
    Cents principal = static_cast<Cents>(random() % 100'000'000'000);
    const int64_t per_year = per_years[random() % 5];
    const PeriodicRate rate =
        RateOf({static_cast<int64_t>(random() % (trial % 9 ? 300000 : 1)), 4}, per_year);
    const int64_t count = 1 + static_cast<int64_t>(random() % 600);
    Cents payment = RegularPayment(principal, rate, count).value;
    switch (trial % 4) {
      case 1:
        payment += static_cast<Cents>(random() % 1000) - 500;
        break;
      case 2:
        payment = payment / 2 + 1;
        break;
      default:
        break;
    }
    const Loan loan{principal, rate, trial % 5 == 0 ? kOpenEnded : count, payment};
    SCOPED_TRACE(::testing::Message() << principal << " at " << rate.num << "/" << rate.den << " x "
                                      << loan.count << " paying " << payment);
    const Outcome<Totals> general = RunRows(loan, Plan{}, [](const Row&) {});
    const Outcome<Totals> alone = RunRows(loan);
    ASSERT_EQ(alone.error, general.error);
    if (general) ExpectTotals(alone.value, general.value);

    const int64_t stop = trial % 7 == 0 ? static_cast<int64_t>(random() % 3) - 1
                                        : 1 + static_cast<int64_t>(random() % (count + 20));
    SCOPED_TRACE(::testing::Message() << "to row " << stop);
    const Outcome<Totals> general_to =
        RunRows(loan, Plan{}, [stop](const Row& row) { return row.number < stop; });
    const Outcome<Totals> to = RunRowsTo(loan, stop);
    ASSERT_EQ(to.error, general_to.error);
    if (general_to) ExpectTotals(to.value, general_to.value);
  }
}

// A batch's totals are each loan's own, errors included, whatever the mix
// of loans sharing it: long and short loans (lanes end at different rows
// and are refilled), 0 % and rates of 1 a period or more (run outside the
// lanes), payments a little short or long, too small to cover the
// interest, and open-ended loans that never end; and each's own when the
// rows of some stop at a row asked for (before the end, at the longest
// count, beyond the end).
TEST(RunRowsBatch, EachLoansTotalsAreItsOwn) {
  // In 1/10,000 % a year: 6 %, 3 %, 9 %, 12 %, 1.5 %, 7.5 %.
  constexpr int64_t kRoundRates[] = {60000, 30000, 90000, 120000, 15000, 75000};
  std::mt19937_64 random(53);
  const int64_t per_years[] = {1, 4, 12, 26, 52};
  std::vector<Loan> loans;
  for (int trial = 0; trial < 4000; ++trial) {
    Cents principal = static_cast<Cents>(random() % 100'000'000'000);
    const int64_t per_year = per_years[random() % 5];
    int64_t percent = static_cast<int64_t>(random() % 300000);  // in 1/10,000 %
    if (trial % 11 == 0) percent = 0;
    if (trial % 13 == 0) percent = (100 + static_cast<int64_t>(random() % 200)) * 10000 * per_year;
    // Rates of few digits, whose rows' interest falls on a half cent often
    // (6 % monthly is 1/200: one balance in 200), and principals whose first
    // interest is too large for the lanes.
    if (trial % 17 == 0) percent = kRoundRates[random() % std::size(kRoundRates)];
    if (trial % 19 == 0) principal = kMaxCents - static_cast<Cents>(random() % 1000);
    const PeriodicRate rate = RateOf({percent, 4}, per_year);
    const int64_t count = 1 + static_cast<int64_t>(random() % (trial % 7 ? 600 : 5));
    Cents payment = RegularPayment(principal, rate, count).value;
    switch (trial % 6) {
      case 1:
        payment += static_cast<Cents>(random() % 1000) - 500;
        break;
      case 2:
        payment = payment / 2 + 1;
        break;
      case 3:
        payment = PeriodInterest(principal, rate);  // no more than the first row's interest
        break;
      default:
        break;
    }
    // An open-ended loan whose payment only just covers its interest runs to
    // the longest count; a few of them are enough.
    const bool open = trial % 5 == 0 && (trial % 6 != 3 || trial % 300 == 0);
    loans.push_back({principal, rate, open ? kOpenEnded : count, payment});
  }
  // The longest loans, their last row due by their count in a lane: a
  // lane that stops a row short of it refuses the longest loan.
  // 1,000,000.00 at 1/10,000,000 a month, paying a cent above the first
  // interest: most of it is left for the last row.
  const PeriodicRate small = RateOf({12, 5}, 12);
  for (const int64_t count : {kMaxPayments - 1, kMaxPayments}) {
    loans.insert(loans.begin() + 20, {100000000, small, count, 11});
  }
  std::vector<int64_t> stops(loans.size(), kOpenEnded);
  for (size_t i = 0; i < loans.size(); ++i) {
    const int64_t count = std::min(loans[i].count, int64_t{700});
    if (i % 3 == 0) stops[i] = 1 + static_cast<int64_t>(random() % (count + 5));
  }
  stops[20] = kMaxPayments;
  stops[21] = kMaxPayments - 1;
  // Batches of every size around the lanes' counts (16 and 24), then the
  // rest in one; in vectors of eight, four and two.
  for (const auto& [lanes, name] : kEveryLanes) {
    SCOPED_TRACE(name);
    size_t start = 0;
    for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{7},
                        size_t{8}, size_t{9}, size_t{15}, size_t{16}, size_t{17}, size_t{23},
                        size_t{24}, size_t{25}, loans.size()}) {
      size = std::min(size, loans.size() - start);
      const std::span<const Loan> batch(loans.data() + start, size);
      const std::span<const int64_t> batch_stops(stops.data() + start, size);
      std::vector<Outcome<Totals>> totals(size, Outcome<Totals>(LenderError::NotANumber));
      std::vector<Outcome<Totals>> stopped(size, Outcome<Totals>(LenderError::NotANumber));
      RunRowsBatch(batch, totals, lanes);
      RunRowsBatch(batch, batch_stops, stopped, lanes);
      for (size_t i = 0; i < size; ++i) {
        const Loan& loan = batch[i];
        SCOPED_TRACE(::testing::Message()
                     << "loan " << start + i << ": " << loan.principal << " at " << loan.rate.num
                     << "/" << loan.rate.den << " x " << loan.count << " paying " << loan.payment
                     << " to row " << batch_stops[i]);
        const Outcome<Totals> alone = RunRows(loan);
        ASSERT_EQ(totals[i].error, alone.error);
        ExpectTotals(totals[i].value, alone.value);
        const Outcome<Totals> alone_to = RunRowsTo(loan, batch_stops[i]);
        ASSERT_EQ(stopped[i].error, alone_to.error);
        ExpectTotals(stopped[i].value, alone_to.value);
      }
      start += size;
    }
    EXPECT_EQ(start, loans.size());
  }
}

// Where a rate's double lies below its fraction, a row whose interest is a
// half cent exactly comes out of the lanes' product a little below the
// half, by up to about 2^-15 of a cent when the interest is near the lanes'
// largest: only the lanes' margin sends such a row to be settled in whole
// cents, where it rounds up. Rates of small denominators give a tie every
// few hundred rows; the loans start with interest from 2^20 cents to the
// largest, most of them near the top, and run long enough to meet ties while
// the balance is still high. Some start beyond the lanes' largest, where
// their ties must be settled in whole cents from the first row.
TEST(RunRowsBatch, HalfCentTiesAtRatesWhoseDoubleIsLowRoundUp) {
  // In 1/100 % a year, monthly: 13.75 % is 11/960, 21.6 % 9/500, 11.5 %
  // 23/2400, 19.6 % 49/3000, 27.5 % 11/480, 9.8 % 49/6000.
  constexpr int64_t kLowRates[] = {1375, 2160, 1150, 1960, 2750, 980};
  std::mt19937_64 random(61);
  std::vector<Loan> loans;
  for (const int64_t percent : kLowRates) {
    const PeriodicRate rate = RateOf({percent, 2}, 12);
    // The double below the fraction: q x den - num < 0, rounded once.
    const double q = static_cast<double>(rate.num) / static_cast<double>(rate.den);
    ASSERT_LT(std::fma(q, static_cast<double>(rate.den), -static_cast<double>(rate.num)), 0)
        << percent;
    for (int trial = 0; trial < 1000; ++trial) {
      // log2 of the first interest, in cents: 36-37 mostly, 20-37 and, for
      // the lanes to leave alone, 38-43.
      const int lowest = trial % 8 == 0 ? 20 : (trial % 8 == 1 ? 38 : 36);
      const int highest = trial % 8 == 1 ? 44 : 38;
      const double interest =
          std::ldexp(1 + static_cast<double>(random() % 1000) / 1000,
                     lowest + static_cast<int>(random() % static_cast<uint64_t>(highest - lowest)));
      const Cents principal =
          std::min(kMaxCents, static_cast<Cents>(interest * static_cast<double>(rate.den) /
                                                 static_cast<double>(rate.num)));
      const int64_t count = 120 + static_cast<int64_t>(random() % 361);
      loans.push_back({principal, rate, count, RegularPayment(principal, rate, count).value});
    }
  }
  // 8,007,321.83 at 13.75 % for 26.5 years: a tape's row.
  const PeriodicRate tape_rate = RateOf({1375, 2}, 12);
  loans.push_back({800732183, tape_rate, 318, RegularPayment(800732183, tape_rate, 318).value});
  for (const auto& [lanes, name] : kEveryLanes) {
    SCOPED_TRACE(name);
    std::vector<Outcome<Totals>> totals(loans.size(), Outcome<Totals>(LenderError::NotANumber));
    RunRowsBatch(loans, totals, lanes);
    for (size_t i = 0; i < loans.size(); ++i) {
      const Loan& loan = loans[i];
      SCOPED_TRACE(::testing::Message()
                   << "loan " << i << ": " << loan.principal << " at " << loan.rate.num << "/"
                   << loan.rate.den << " x " << loan.count << " paying " << loan.payment);
      const Outcome<Totals> alone = RunRows(loan);
      ASSERT_EQ(totals[i].error, alone.error);
      ExpectTotals(totals[i].value, alone.value);
    }
    EXPECT_EQ(totals.back().value.total_interest, 2196978863);
  }
}

}  // namespace
}  // namespace debtrix
