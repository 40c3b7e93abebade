// The number texts of a loan tape's row, one function at a time: reading a
// principal with cents (and its shorthand), writing its plain figure, the
// payment through its picture template and the decimal forms under both.
// Each benchmark walks a table of seeded varied inputs, so that the branch
// predictor cannot learn one case.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numfmt/amount_shorthand.h"
#include "numfmt/decimal_form.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

constexpr size_t kCases = 4096;

// Principals as a servicer's tape holds them: 10,000 to 900,000 with cents.
const std::vector<std::string>& PrincipalTexts() {
  static const std::vector<std::string> texts = [] {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> cents(1'000'000, 90'000'000);
    std::vector<std::string> out;
    for (size_t i = 0; i < kCases; ++i) {
      const int c = cents(random);
      char text[32];
      std::snprintf(text, sizeof text, "%d.%02d", c / 100, c % 100);
      out.emplace_back(text);
    }
    return out;
  }();
  return texts;
}

const std::vector<Real>& Principals() {
  static const std::vector<Real> figures = [] {
    std::vector<Real> out;
    for (const std::string& text : PrincipalTexts()) out.push_back(Narrow(TextToNumber(text)));
    return out;
  }();
  return figures;
}

// Level payments of such loans: 50 to 10,000 with cents and below.
const std::vector<Real>& Payments() {
  static const std::vector<Real> figures = [] {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> payment(50.0, 10'000.0);
    std::vector<Real> out;
    for (size_t i = 0; i < kCases; ++i) out.push_back(Real::FromDouble(payment(random)));
    return out;
  }();
  return figures;
}

template <typename Each>
void Walk(benchmark::State& state, size_t size, Each each) {
  size_t at = 0;
  for (auto _ : state) {
    each(at);
    at = (at + 1) % size;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TextToNumber(benchmark::State& state) {
  const auto& texts = PrincipalTexts();
  Walk(state, texts.size(), [&](size_t i) { benchmark::DoNotOptimize(TextToNumber(texts[i])); });
}
BENCHMARK(BM_TextToNumber);

void BM_ParseAmountShorthand(benchmark::State& state) {
  const auto& texts = PrincipalTexts();
  Walk(state, texts.size(),
       [&](size_t i) { benchmark::DoNotOptimize(ParseAmountShorthand(texts[i])); });
}
BENCHMARK(BM_ParseAmountShorthand);

void BM_ToDecimalFormReal(benchmark::State& state) {
  const auto& figures = Payments();
  Walk(state, figures.size(),
       [&](size_t i) { benchmark::DoNotOptimize(ToDecimalForm(figures[i])); });
}
BENCHMARK(BM_ToDecimalFormReal);

void BM_ToDecimalFormLongReal(benchmark::State& state) {
  static const std::vector<LongReal> figures = [] {
    std::vector<LongReal> out;
    for (const std::string& text : PrincipalTexts()) out.push_back(TextToNumber(text));
    return out;
  }();
  Walk(state, figures.size(),
       [&](size_t i) { benchmark::DoNotOptimize(ToDecimalForm(figures[i])); });
}
BENCHMARK(BM_ToDecimalFormLongReal);

void BM_PlainFigureText(benchmark::State& state) {
  const auto& figures = Principals();
  Walk(state, figures.size(),
       [&](size_t i) { benchmark::DoNotOptimize(PlainFigureText(figures[i])); });
}
BENCHMARK(BM_PlainFigureText);

void BM_FormatWithTemplate(benchmark::State& state) {
  const auto& figures = Payments();
  std::string out;
  Walk(state, figures.size(), [&](size_t i) {
    out.clear();
    const std::array<TemplateItem, 1> item{figures[i]};
    FormatWithTemplate("$$##,###.##", item, out);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_FormatWithTemplate);

// The schedule's way: three amounts through one field, back to back.
void BM_FormatWithTemplateThree(benchmark::State& state) {
  const auto& figures = Payments();
  std::string out;
  Walk(state, figures.size() - 2, [&](size_t i) {
    out.clear();
    const std::array<TemplateItem, 3> items{figures[i], figures[i + 1], figures[i + 2]};
    FormatWithTemplate("$$,###,###.##", items, out);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_FormatWithTemplateThree);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
