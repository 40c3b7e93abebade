#include <array>

#include "cli/calculation.h"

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
     ComputeRegularPayment},
    {"last-payment", "the last payment of a loan", kLastPaymentOptions, kLastPaymentFigures, false,
     true, false, ComputeFinalPayment},
    {"balance", "the remaining loan balance", kBalanceOptions, kBalanceFigures, false, true, false,
     ComputeRemainingBalance},
    {"term", "the term of a loan", kTermOptions, kTermFigures, false, true, false, ComputeLoanTerm},
    {"analysis", "loan analysis: leave one figure out and it is solved", kAnalysisOptions,
     kAnalysisFigures, true, true, false, ComputeLoanAnalysis},
    {"mortgage", "mortgage summary: monthly payment and total interest", kMortgageOptions,
     kMortgageFigures, false, true, false, ComputeMortgage},
    {"schedule", "mortgage amortization schedule, as printed", kMortgageOptions, kScheduleFigures,
     false, false, true, nullptr},
}};

}  // namespace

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
