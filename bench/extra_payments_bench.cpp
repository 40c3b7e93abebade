// The rows of a 30-year schedule: as the listing runs them, and through the
// extra-payment schedule without extras, with an extra every month, and with
// lumps (the schedule without extras then runs alongside for the summary).
// One long schedule shows that the rows stream: the resident set stays flat.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "core/extra_payments.h"
#include "core/mortgage.h"

namespace debtrix {
namespace {

ScheduleState Start(const char* rate, const char* years) {
  MortgageCase mortgage = ReadMortgageCase("100000", rate, years);
  ComputeMonthlyPayment(mortgage);
  return StartSchedule(mortgage.rate_text, mortgage.principal, mortgage.payment_count,
                       mortgage.monthly_payment);
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ScheduleRowsToday(benchmark::State& state) {
  const ScheduleState start = Start("12", "30");
  int64_t rows = 0;
  for (auto _ : state) {
    ScheduleState s = start;
    do {
      benchmark::DoNotOptimize(NextPayment(s));
      ++rows;
    } while (MorePayments(s));
  }
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void RunPlan(benchmark::State& state, const char* rate, const char* years,
             const ExtraPaymentPlan& plan) {
  const ScheduleState start = Start(rate, years);
  int64_t rows = 0;
  for (auto _ : state) {
    ExtraPaymentSchedule schedule(start, plan);
    ScheduleRow row;
    while (schedule.Next(row)) {
      benchmark::DoNotOptimize(row);
      ++rows;
    }
    benchmark::DoNotOptimize(schedule.Summary());
  }
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_ExtraPaymentsNone(benchmark::State& state) {
  RunPlan(state, "12", "30", {});
}
void BM_ExtraPaymentsExtra100(benchmark::State& state) {
  RunPlan(state, "12", "30", {Real(100), {}});
}
void BM_ExtraPaymentsTwelveLumps(benchmark::State& state) {
  ExtraPaymentPlan plan;
  for (int year = 1; year <= 12; ++year) plan.lumps.push_back({Real(1000), 12 * year});
  RunPlan(state, "12", "30", plan);
}
// 1.2 million payments at a tiny rate, the loan cleared near the end by a
// lump: the resident set stays where the short schedules left it.
void BM_ExtraPaymentsLongStream(benchmark::State& state) {
  RunPlan(state, "0.01", "100000", {Real(0), {{Real(1000000), 1199000}}});
}

BENCHMARK(BM_ScheduleRowsToday)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtraPaymentsNone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtraPaymentsExtra100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtraPaymentsTwelveLumps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtraPaymentsLongStream)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
