/*
 * Builds a loan case from typed answers and decides which factor is left to solve. Each answer is
 * stored as a text and a figure; the texts alone show what was omitted, while the figures serve
 * the consistency test, so all four answers must be taken before the selection.
 */
#include "core/loan_analysis_case.h"

#include <utility>

#include "errors/errors.h"
#include "numfmt/amount_shorthand.h"

namespace debtrix {

template <NumberType Num>
void TakeLoanAnalysisAnswer(BasicLoanAnalysisCase<Num>& loan, LoanAnalysisAnswer which,
                            std::string_view answer) {
  // Both conversions come before the switch, so a figure that raises OverflowError leaves the case
  // unchanged.
  const Num figure = ShorthandFigure<Num>(answer);
  std::string text = RemoveCommas(answer);
  switch (which) {
    case LoanAnalysisAnswer::Principal:
      loan.principal_text = std::move(text);
      loan.principal = figure;
      break;
    case LoanAnalysisAnswer::Payment:
      loan.payment_text = std::move(text);
      loan.payment = figure;
      break;
    case LoanAnalysisAnswer::PaymentCount:
      loan.count_text = std::move(text);
      loan.payment_count = figure;
      break;
    case LoanAnalysisAnswer::Rate:
      loan.rate_text = std::move(text);
      // An omitted rate leaves the monthly rate at 0, to be solved.
      if (!loan.rate_text.empty()) loan.monthly_rate = MonthlyRate(figure);
      break;
  }
}

template <NumberType Num>
Num MonthlyRate(Num rate_figure) {
  // The divisor is 100 for the per cent times 12 months: 6 gives .005.
  return rate_figure / FromInt<Num>(1200);
}

template <NumberType Num>
MissingFactor SelectMissingFactor(const BasicLoanAnalysisCase<Num>& loan) {
  // Emptiness of the text marks an omission, not a figure of 0, so a typed 0 counts as answered.
  const int omitted =
      static_cast<int>(loan.principal_text.empty()) + static_cast<int>(loan.payment_text.empty()) +
      static_cast<int>(loan.count_text.empty()) + static_cast<int>(loan.rate_text.empty());
  if (omitted >= 2) Raise(ErrorNumber::MoreThanOneVariableError);
  // These two returns must precede the product test: an omitted payment or count is 0, which would
  // make the product 0, less than any positive principal, and reject a case that can be solved.
  if (loan.payment_text.empty()) return MissingFactor::Payment;
  if (loan.count_text.empty()) return MissingFactor::PaymentCount;
  // Only here are both the payment and the count given; an omitted
  // principal is 0 and so trips only on a negative product.
  if (loan.payment_count * loan.payment < loan.principal) {
    Raise(ErrorNumber::InconsistentDataError);
  }
  if (loan.principal_text.empty()) return MissingFactor::Principal;
  if (loan.rate_text.empty()) return MissingFactor::Rate;
  return MissingFactor::None;
}

template void TakeLoanAnalysisAnswer(LoanAnalysisCase&, LoanAnalysisAnswer, std::string_view);
template Real MonthlyRate(Real);
template MissingFactor SelectMissingFactor(const LoanAnalysisCase&);
template void TakeLoanAnalysisAnswer(BasicLoanAnalysisCase<LongReal>&, LoanAnalysisAnswer,
                                     std::string_view);
template LongReal MonthlyRate(LongReal);
template MissingFactor SelectMissingFactor(const BasicLoanAnalysisCase<LongReal>&);

}  // namespace debtrix
