// Ln, Exp and Power on LongReal beside the same calls on Real, over a loan's
// figures: ln(1 + i) for rates of 0.001 % to 2 % a period, e^(-n ln(1 + i))
// for terms up to 480 periods, (1 + i)^-n, and (1 + i)^(1/12); and one
// product, for scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numfmt/long_real.h"
#include "numfmt/long_real_math.h"
#include "numfmt/real.h"
#include "numfmt/real_math.h"

namespace debtrix {
namespace {

constexpr int kArguments = 1024;

struct RealNumbers {
  using Number = Real;
  static Number Ratio(int64_t num, int64_t den) {
    return Real::FromDouble(static_cast<double>(num) / static_cast<double>(den));
  }
};

struct LongRealNumbers {
  using Number = LongReal;
  static Number Ratio(int64_t num, int64_t den) {
    return LongReal::FromInt(num) / LongReal::FromInt(den);
  }
};

template <typename Numbers>
struct LoanFigures {
  using Number = typename Numbers::Number;
  std::vector<Number> growth;    // 1 + i
  std::vector<Number> exponent;  // -n ln(1 + i)
  std::vector<Number> term;      // -n

  LoanFigures() {
    std::mt19937_64 rng(97);
    for (int k = 0; k < kArguments; ++k) {
      const Number g =
          Number(1) + Numbers::Ratio(static_cast<int64_t>(100 + rng() % 199'901), 10'000'000);
      const int n = 1 + static_cast<int>(rng() % 480);
      growth.push_back(g);
      term.push_back(Number(-n));
      exponent.push_back(Number(-n) * Ln(g));
    }
  }
};

template <typename Numbers>
void BM_Ln(benchmark::State& state) {
  const LoanFigures<Numbers> figures;
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Ln(figures.growth[k]));
    k = (k + 1) % kArguments;
  }
}

template <typename Numbers>
void BM_Exp(benchmark::State& state) {
  const LoanFigures<Numbers> figures;
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Exp(figures.exponent[k]));
    k = (k + 1) % kArguments;
  }
}

// (1 + i)^-n: squarings and products only.
template <typename Numbers>
void BM_PowerWhole(benchmark::State& state) {
  const LoanFigures<Numbers> figures;
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Power(figures.growth[k], figures.term[k]));
    k = (k + 1) % kArguments;
  }
}

// (1 + i)^(1/12): one Ln and one Exp.
template <typename Numbers>
void BM_PowerFraction(benchmark::State& state) {
  using Number = typename Numbers::Number;
  const LoanFigures<Numbers> figures;
  const Number twelfth = Number(1) / Number(12);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Power(figures.growth[k], twelfth));
    k = (k + 1) % kArguments;
  }
}

// One product, the unit that the whole powers are made of.
template <typename Numbers>
void BM_Product(benchmark::State& state) {
  const LoanFigures<Numbers> figures;
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(figures.growth[k] * figures.growth[kArguments - 1 - k]);
    k = (k + 1) % kArguments;
  }
}

BENCHMARK(BM_Product<RealNumbers>);
BENCHMARK(BM_Product<LongRealNumbers>);
BENCHMARK(BM_Ln<RealNumbers>);
BENCHMARK(BM_Ln<LongRealNumbers>);
BENCHMARK(BM_Exp<RealNumbers>);
BENCHMARK(BM_Exp<LongRealNumbers>);
BENCHMARK(BM_PowerWhole<RealNumbers>);
BENCHMARK(BM_PowerWhole<LongRealNumbers>);
BENCHMARK(BM_PowerFraction<RealNumbers>);
BENCHMARK(BM_PowerFraction<LongRealNumbers>);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
