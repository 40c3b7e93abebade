// The lender's method: deciding the level payment (the fast path, and the
// exact path it falls back on), a 360-row schedule, a whole payment
// calculation as a loan tape's row needs it, and a tape's loans' rows one
// by one and side by side. The screen method's level payment runs beside
// them for the ratio; the level payment with a balloon or due at the start,
// and the general row generator's 360 rows, beside the plain ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/regular_payment.h"
#include "lender/annuity.h"
#include "lender/calculations.h"
#include "lender/level_payment.h"
#include "lender/rows.h"
#include "lender/terms.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

struct BankLoan {
  Cents principal;
  PeriodicRate rate;
  int64_t count;
};

// A table of everyday loans, so that no one case flatters the branches.
std::vector<BankLoan> Loans() {
  std::mt19937_64 random(1);
  std::vector<BankLoan> loans;
  for (int k = 0; k < 256; ++k) {
    const Cents principal = 100000 + static_cast<Cents>(random() % 100'000'000);
    const Decimal percent{1 + static_cast<int64_t>(random() % 15000), 3};
    const int64_t years = 1 + static_cast<int64_t>(random() % 30);
    loans.push_back({principal, MakePeriodicRate(percent, 12).value, years * 12});
  }
  return loans;
}

void BM_RegularPayment(benchmark::State& state) {
  const std::vector<BankLoan> loans = Loans();
  size_t k = 0;
  for (auto _ : state) {
    const BankLoan& loan = loans[k++ & 255];
    benchmark::DoNotOptimize(RegularPayment(loan.principal, loan.rate, loan.count));
  }
}
BENCHMARK(BM_RegularPayment);

void BM_RegularPaymentExactPath(benchmark::State& state) {
  const std::vector<BankLoan> loans = Loans();
  size_t k = 0;
  for (auto _ : state) {
    const BankLoan& loan = loans[k++ & 255];
    benchmark::DoNotOptimize(RegularPaymentExact(loan.principal, loan.rate, loan.count));
  }
}
BENCHMARK(BM_RegularPaymentExactPath);

// A quarter of the principal owed at the end, or the payments due at the start.
void BM_LevelPayment(benchmark::State& state) {
  const std::vector<BankLoan> loans = Loans();
  const bool balloon = state.range(0) == 1;
  size_t k = 0;
  for (auto _ : state) {
    const BankLoan& loan = loans[k++ & 255];
    benchmark::DoNotOptimize(LevelPayment({.principal = loan.principal,
                                           .rate = loan.rate,
                                           .count = loan.count,
                                           .balloon = balloon ? loan.principal / 4 : 0,
                                           .due = balloon ? Due::End : Due::Begin}));
  }
  state.SetLabel(balloon ? "balloon" : "due at the start");
}
BENCHMARK(BM_LevelPayment)->Arg(1)->Arg(2);

void BM_ScreenRegularPayment(benchmark::State& state) {
  RegularPaymentCase c;
  c.principal = TextToFigure("400000");
  c.rate = TextToFigure("6.5");
  c.payments_a_year = TextToFigure("12");
  c.years = TextToFigure("30");
  for (auto _ : state) benchmark::DoNotOptimize(RegularPayment(c));
}
BENCHMARK(BM_ScreenRegularPayment);

// 400,000 at 6.5 % for 30 years: every row to a callback.
void BM_Schedule360Rows(benchmark::State& state) {
  const PeriodicRate rate = MakePeriodicRate(Decimal{65, 1}, 12).value;
  const Plan plan;
  for (auto _ : state) {
    Cents sum = 0;
    const auto figures =
        ScheduleCalculation(40000000, rate, 360, plan, [&](const Row& row) { sum += row.balance; });
    benchmark::DoNotOptimize(figures);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 360);
}
BENCHMARK(BM_Schedule360Rows);

// The same loan's rows from the general generator.
void BM_Terms360Rows(benchmark::State& state) {
  const Terms terms =
      MakeTerms({.principal = 40000000, .rate_percent = {65, 1}, .count = 360}).value;
  for (auto _ : state) {
    Cents sum = 0;
    const auto totals = RunTerms(terms, [&](const TermsRow& row) { sum += row.balance; });
    benchmark::DoNotOptimize(totals);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 360);
}
BENCHMARK(BM_Terms360Rows);

// A tape row of the payment calculation: the payment, then all its rows
// for the last payment and the totals.
void BM_PaymentCalculation(benchmark::State& state) {
  const std::vector<BankLoan> loans = Loans();
  size_t k = 0;
  for (auto _ : state) {
    const BankLoan& loan = loans[k++ & 255];
    benchmark::DoNotOptimize(PaymentCalculation(loan.principal, loan.rate, loan.count));
  }
}
BENCHMARK(BM_PaymentCalculation);

// The rows of the table's 256 loans with their level payments, totals
// alone: one loan after another, then side by side as a tape's chunk runs
// them. Items are rows.
std::vector<Loan> LevelLoans(int64_t& rows) {
  std::vector<Loan> loans;
  rows = 0;
  for (const BankLoan& loan : Loans()) {
    loans.push_back({loan.principal, loan.rate, loan.count,
                     RegularPayment(loan.principal, loan.rate, loan.count).value});
    rows += RunRows(loans.back()).value.count;
  }
  return loans;
}

void BM_RowsOneByOne(benchmark::State& state) {
  int64_t rows = 0;
  const std::vector<Loan> loans = LevelLoans(rows);
  std::vector<Outcome<Totals>> totals(loans.size());
  for (auto _ : state) {
    for (size_t i = 0; i < loans.size(); ++i) totals[i] = RunRows(loans[i]);
    benchmark::DoNotOptimize(totals.data());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RowsOneByOne);

// Side by side in each kind of vectors: 0 the widest the machine has (eight
// doubles where it has them), 1 four, 2 two.
void BM_RowsBatch(benchmark::State& state) {
  constexpr Lanes kLanes[] = {Lanes::kWidest, Lanes::kQuads, Lanes::kPairs};
  const Lanes lanes = kLanes[state.range(0)];
  int64_t rows = 0;
  const std::vector<Loan> loans = LevelLoans(rows);
  std::vector<Outcome<Totals>> totals(loans.size());
  for (auto _ : state) {
    RunRowsBatch(loans, totals, lanes);
    benchmark::DoNotOptimize(totals.data());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RowsBatch)->Arg(0)->Arg(1)->Arg(2);

// The rate left out: 147,033 repaid by 120 payments of 2,259.56.
void BM_SolveRate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SolveRate(14703300, 225956, 120, 12));
}
BENCHMARK(BM_SolveRate);

// The rate left out with a balloon: 200,000 repaid by 360 payments of
// 1,149.33 and 50,000 at the end.
void BM_SolveLevelRate(benchmark::State& state) {
  const LevelLoan loan{.principal = 20000000, .payment = 114933, .count = 360, .balloon = 5000000};
  for (auto _ : state) benchmark::DoNotOptimize(SolveLevelRate(loan, 12));
}
BENCHMARK(BM_SolveLevelRate);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
