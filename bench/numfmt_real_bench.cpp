// A loan's period loop with the interest rounded to the cent, about ten
// operations a period, in Real and in plain float. Real should run within
// 1.5x of float; BM_RealAgainstFloat reports the ratio from one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "numfmt/real.h"
#include "numfmt/real_math.h"

namespace debtrix {
namespace {

constexpr int64_t kPeriods = 10'000'000;
constexpr int kTerm = 360;

struct FloatNumbers {
  using Number = float;
  static Number Of(double d) { return static_cast<float>(d); }
  static double ToDouble(Number x) { return x; }
  // The same conversion trick as Real's Floor, so both loops pay alike.
  static Number Floor(Number x) {
    if (std::fabs(x) < 0x1p31f) {
      int whole = static_cast<int>(x);
      if (static_cast<float>(whole) > x) --whole;
      return static_cast<float>(whole);
    }
    return x;
  }
};

struct RealNumbers {
  using Number = Real;
  static Number Of(double d) { return Real::FromDouble(d); }
  static double ToDouble(Number x) { return x.ToDouble(); }
  static Number Floor(Number x) { return debtrix::Floor(x); }
};

// 100,000 at 8% over 30 years of monthly payments, run loan after loan; the
// result is the interest of all loans plus what each left over.
template <typename Numbers>
double RunPeriods(int64_t periods) {
  using Number = typename Numbers::Number;
  // Read through volatile so that the compiler cannot fold the loan away.
  static volatile double loan[] = {100000.0, 0.08, 12.0, 733.76, 100.0, 0.5};
  const Number principal = Numbers::Of(loan[0]);
  const Number rate = Numbers::Of(loan[1]);
  const Number payments = Numbers::Of(loan[2]);
  const Number payment = Numbers::Of(loan[3]);
  const Number hundred = Numbers::Of(loan[4]);
  const Number half = Numbers::Of(loan[5]);
  Number total = Numbers::Of(0.0);
  int64_t done = 0;
  while (done < periods) {
    Number balance = principal;
    for (int period = 0; period < kTerm && done < periods; ++period, ++done) {
      Number a = rate * balance;
      a = a * hundred;
      a = a / payments;
      a = a + half;
      a = Numbers::Floor(a);
      const Number interest = a / hundred;
      const Number principal_part = payment - interest;
      balance = balance - principal_part;
      total = total + interest;
    }
    total = total + balance;
  }
  return Numbers::ToDouble(total);
}

template <typename Numbers>
void BM_LoanPeriods(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunPeriods<Numbers>(kPeriods));
  state.counters["periods"] = benchmark::Counter(static_cast<double>(kPeriods),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_LoanPeriods<FloatNumbers>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoanPeriods<RealNumbers>)->Unit(benchmark::kMillisecond);

// Both loops in each iteration, so that the ratio comes from one run.
void BM_RealAgainstFloat(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration float_time{};
  Clock::duration real_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    const double float_total = RunPeriods<FloatNumbers>(kPeriods);
    const auto middle = Clock::now();
    const double real_total = RunPeriods<RealNumbers>(kPeriods);
    const auto end = Clock::now();
    float_time += middle - start;
    real_time += end - middle;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // Inside single's normal range the two loops agree to the bit.
    if (real_total != float_total) {
      state.SkipWithError("Real and float totals differ");
      break;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  const double float_ms = std::chrono::duration<double, std::milli>(float_time).count();
  const double real_ms = std::chrono::duration<double, std::milli>(real_time).count();
  state.counters["float_ms"] = float_ms / iterations;
  state.counters["real_ms"] = real_ms / iterations;
  state.counters["ratio"] = real_ms / float_ms;
}

BENCHMARK(BM_RealAgainstFloat)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
