// The last payment's period loop at its longest: 16,777,215 periods, the
// most a loan can run before its count can no longer be stepped one by one.
// A plain float loop of the same steps runs beside it for the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/final_payment.h"
#include "core/period_loop.h"
#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

constexpr int64_t kLongest = kMaxPeriodCount;

// 0.001 % a year on 100000 at 12 a year is 8 cents a period, and the payment
// pays exactly that, so the balance stays put however long the loan runs.
FinalPaymentCase LongestLoan() {
  FinalPaymentCase c;
  c.years = TextToFigure("1398101.25");  // x 12 = 16777215
  c.payments_a_year = Real(12);
  c.rate = TextToFigure("0.001");
  c.payment = TextToFigure("0.08");
  c.principal = Real(100000);
  return c;
}

void BM_FinalPaymentLongest(benchmark::State& state) {
  const FinalPaymentCase c = LongestLoan();
  for (auto _ : state) {
    const FinalPaymentRun run = RunFinalPayment(c);
    if (run.periods_run != kLongest) state.SkipWithError("wrong period count");
    benchmark::DoNotOptimize(run.final_payment);
  }
  state.SetItemsProcessed(state.iterations() * kLongest);
}
BENCHMARK(BM_FinalPaymentLongest)->Unit(benchmark::kMillisecond);

// Floor as the Real one does it, so both loops round the same way.
inline float FloorByConversion(float x) {
  float whole = static_cast<float>(static_cast<int>(x));
  if (whole > x) whole -= 1.0f;
  return whole;
}

// The same steps on bare floats: the floor a Real loop can hope for.
void BM_PlainFloatLongest(benchmark::State& state) {
  const FinalPaymentCase c = LongestLoan();
  const float rate = static_cast<float>(c.rate.ToDouble()) / 100.0f;
  const float payment = static_cast<float>(c.payment.ToDouble());
  const float count = static_cast<float>(c.payments_a_year.ToDouble());
  for (auto _ : state) {
    float balance = static_cast<float>(c.principal.ToDouble());
    for (int64_t period = 1; period <= kLongest; ++period) {
      float a = rate * balance;
      a = a * 100.0f;
      a = a / count;
      a = a + 0.5f;
      a = FloorByConversion(a);
      const float interest = a / 100.0f;
      balance = balance - (payment - interest);
    }
    benchmark::DoNotOptimize(balance);
  }
  state.SetItemsProcessed(state.iterations() * kLongest);
}
BENCHMARK(BM_PlainFloatLongest)->Unit(benchmark::kMillisecond);

// An ordinary loan: 30 years of monthly payments.
void BM_FinalPaymentThirtyYears(benchmark::State& state) {
  FinalPaymentCase c;
  c.years = Real(30);
  c.payments_a_year = Real(12);
  c.rate = Real(10);
  c.payment = TextToFigure("877.57");
  c.principal = Real(100000);
  for (auto _ : state) benchmark::DoNotOptimize(RunFinalPayment(c).final_payment);
  state.SetItemsProcessed(state.iterations() * 360);
}
BENCHMARK(BM_FinalPaymentThirtyYears);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
