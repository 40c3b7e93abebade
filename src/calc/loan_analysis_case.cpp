#include "calc/loan_analysis_case.h"

#include "entry/amount_shorthand.h"
#include "errors/errors.h"

namespace debtrix {

ReadAnswer ReadLoanAnalysisAnswer(std::string_view answer) {
  ReadAnswer read;
  read.figure = ParseAmountShorthand(answer);
  read.text = RemoveCommas(answer);
  return read;
}

Real MonthlyRate(Real rate_figure) {
  return rate_figure / Real(1200);
}

MissingFactor SelectMissingFactor(const LoanAnalysisCase& loan) {
  const int omitted =
      static_cast<int>(loan.principal_text.empty()) + static_cast<int>(loan.payment_text.empty()) +
      static_cast<int>(loan.count_text.empty()) + static_cast<int>(loan.rate_text.empty());
  if (omitted >= 2) Raise(ErrorNumber::MoreThanOneVariableError);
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

}  // namespace debtrix
