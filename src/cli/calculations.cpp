#include <array>

#include "cli/calculation.h"
#include "cli/figure_text.h"

namespace debtrix {
namespace {

using enum AnswerForm;
using enum RefusalRule;

constexpr std::array<AnswerOption, 4> kPaymentOptions{{
    {"years", "term of the loan, in years", Field, Numeric},
    {"rate", "annual interest rate, in percent", Field, Numeric},
    {"per-year", "number of payments each year", Field, Numeric},
    {"principal", "amount of the loan principal (2k, 2,000)", Line, Numeric},
}};
constexpr std::array<std::string_view, 4> kPaymentFigures{"regular_payment", "payments_a_year",
                                                          "loan_amount", "term_years"};

constexpr std::array<AnswerOption, 5> kLastPaymentOptions{{
    {"years", "term of the loan, in years", Line, Numeric},
    {"rate", "annual interest rate, in percent", Line, Numeric},
    {"payment", "amount of each regular payment (2k, 2,000)", Line, Numeric},
    {"per-year", "number of payments each year", Line, Numeric},
    {"principal", "amount of the loan principal (2k, 2,000)", Line, Numeric},
}};
constexpr std::array<std::string_view, 1> kLastPaymentFigures{"final_payment"};

constexpr std::array<AnswerOption, 6> kBalanceOptions{{
    {"per-year", "number of payments each year", Line, NonZero},
    {"rate", "annual interest rate, in percent", Line, NonZero},
    {"payment", "amount of each loan payment (2k, 2,000)", Line, NonZero},
    {"principal", "amount of the loan principal (2k, 2,000)", Line, NonZero},
    {"made-this-year", "number of payments made this year", Line, None},
    {"years", "years with payments made, the current one counted", Line, None},
}};
constexpr std::array<std::string_view, 2> kBalanceFigures{"payments_made", "remaining_balance"};

constexpr std::array<AnswerOption, 4> kTermOptions{{
    {"principal", "amount of the loan principal (2k, 2,000)", Line, NonZero},
    {"per-year", "number of payments made each year", Line, NonZero},
    {"payment", "amount of each regular payment (2k, 2,000)", Line, NonZero},
    {"rate", "annual interest rate, in percent", Line, NonZero},
}};
constexpr std::array<std::string_view, 2> kTermFigures{"number_of_payments", "term_years"};

constexpr std::array<AnswerOption, 4> kAnalysisOptions{{
    {"principal", "amount of the loan principal (2k, 2,000)", Line, None},
    {"payment", "the monthly payment (2k, 2,000)", Line, None},
    {"count", "how many payments are to be made", Line, None},
    {"rate", "interest rate of the loan, in percent", Line, None},
}};
constexpr std::array<std::string_view, 6> kAnalysisFigures{"loan_principal",     "monthly_payment",
                                                           "number_of_payments", "interest_rate",
                                                           "total_paid",         "total_interest"};

constexpr std::array<AnswerOption, 3> kMortgageOptions{{
    {"principal", "amount of the mortgage (2k, 2,000)", Line, Numeric},
    {"rate", "interest rate, in percent", Line, NonZero},
    {"years", "term of the mortgage, in years", Line, Numeric},
}};
constexpr std::array<std::string_view, 2> kMortgageFigures{"monthly_payment", "total_interest"};
constexpr std::array<std::string_view, 3> kScheduleFigures{"monthly_payment", "total_interest",
                                                           "last_payment"};

const std::array<Calculation, 7> kCalculations{{
    {"payment", "regular loan payments", kPaymentOptions, kPaymentFigures, false, true, false,
     ComputeRegularPayment<Real>},
    {"last-payment", "the last payment of a loan", kLastPaymentOptions, kLastPaymentFigures, false,
     true, false, ComputeFinalPayment<Real>},
    {"balance", "the remaining loan balance", kBalanceOptions, kBalanceFigures, false, true, false,
     ComputeRemainingBalance<Real>},
    {"term", "the term of a loan", kTermOptions, kTermFigures, false, true, false,
     ComputeLoanTerm<Real>},
    {"analysis", "loan analysis: leave one figure out and it is solved", kAnalysisOptions,
     kAnalysisFigures, true, true, false, ComputeLoanAnalysis<Real>},
    {"mortgage", "mortgage summary: monthly payment and total interest", kMortgageOptions,
     kMortgageFigures, false, true, false, ComputeMortgage<Real>},
    {"schedule", "mortgage amortization schedule, as printed", kMortgageOptions, kScheduleFigures,
     false, false, true, nullptr},
}};

using Compute = void (*)(CaseTexts, Result&);

// One calculation at each precision, with and without the precision named.
struct Variants {
  Compute compute_long;
  Compute named;
  Compute named_long;
  std::span<const std::string_view> named_figures;
};

template <Compute kCompute, Precision kPrecision>
void NamingPrecision(CaseTexts texts, Result& result) {
  kCompute(texts, result);
  Figure& figure = result.AddFigure("precision");
  figure.shown = PrecisionDigits(kPrecision);
  figure.digits = figure.shown;
}

template <Compute kShort, Compute kLong, size_t kFigures>
Variants MakeVariants(const std::array<std::string_view, kFigures>& named_figures) {
  return {kLong, NamingPrecision<kShort, Precision::Bits24>,
          NamingPrecision<kLong, Precision::Bits56>, named_figures};
}

// Each figure list with "precision" after it.
template <size_t kFigures>
constexpr std::array<std::string_view, kFigures + 1> WithPrecision(
    const std::array<std::string_view, kFigures>& figures) {
  std::array<std::string_view, kFigures + 1> names{};
  for (size_t i = 0; i < kFigures; ++i) names[i] = figures[i];
  names[kFigures] = "precision";
  return names;
}

constexpr auto kPaymentNamed = WithPrecision(kPaymentFigures);
constexpr auto kLastPaymentNamed = WithPrecision(kLastPaymentFigures);
constexpr auto kBalanceNamed = WithPrecision(kBalanceFigures);
constexpr auto kTermNamed = WithPrecision(kTermFigures);
constexpr auto kAnalysisNamed = WithPrecision(kAnalysisFigures);
constexpr auto kMortgageNamed = WithPrecision(kMortgageFigures);
constexpr auto kScheduleNamed = WithPrecision(kScheduleFigures);

// In the order of kCalculations.
const std::array<Variants, 7> kVariants{{
    MakeVariants<ComputeRegularPayment<Real>, ComputeRegularPayment<LongReal>>(kPaymentNamed),
    MakeVariants<ComputeFinalPayment<Real>, ComputeFinalPayment<LongReal>>(kLastPaymentNamed),
    MakeVariants<ComputeRemainingBalance<Real>, ComputeRemainingBalance<LongReal>>(kBalanceNamed),
    MakeVariants<ComputeLoanTerm<Real>, ComputeLoanTerm<LongReal>>(kTermNamed),
    MakeVariants<ComputeLoanAnalysis<Real>, ComputeLoanAnalysis<LongReal>>(kAnalysisNamed),
    MakeVariants<ComputeMortgage<Real>, ComputeMortgage<LongReal>>(kMortgageNamed),
    {nullptr, nullptr, nullptr, kScheduleNamed},
}};
static_assert(std::tuple_size_v<decltype(kVariants)> == std::tuple_size_v<decltype(kCalculations)>);

}  // namespace

Calculation AtPrecision(const Calculation& calculation, PrecisionChoice choice) {
  size_t index = 0;
  while (kCalculations[index].name != calculation.name) ++index;
  const Variants& variants = kVariants[index];
  Calculation at = calculation;
  const bool wide = choice.precision == Precision::Bits56;
  if (choice.named) {
    at.compute = wide ? variants.named_long : variants.named;
    at.figure_names = variants.named_figures;
  } else if (wide) {
    at.compute = variants.compute_long;
  }
  return at;
}

std::span<const Calculation> Calculations() {
  return kCalculations;
}

const Calculation* FindCalculation(std::string_view name) {
  for (const Calculation& c : kCalculations) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace debtrix
