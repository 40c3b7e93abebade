// The loan analysis case: the four answers, their figures, and which of
// them is to be solved.
#pragma once

#include <string_view>

#include "entry/answers.h"
#include "numfmt/real.h"

namespace debtrix {

enum class MissingFactor { Principal, Payment, PaymentCount, Rate, None };

// Built afresh on every pass through the question page. The texts are the
// answers with their commas removed (a trailing K stays); an empty text marks
// an omitted answer, whose figure is 0.
struct LoanAnalysisCase {
  AnswerText principal_text;
  AnswerText payment_text;
  AnswerText count_text;
  AnswerText rate_text;  // replaced by the solved annual rate when that is missing
  Real principal;
  Real payment;        // paid each month
  Real payment_count;  // monthly payments; a solved count stays fractional
  Real monthly_rate;   // rate figure / 1200, set only when the rate is answered
  MissingFactor missing = MissingFactor::None;
};

// One answer read through the amount shorthand: its figure, and its text
// with every comma removed. Raises OverflowError for a figure beyond Real.
struct ReadAnswer {
  AnswerText text;
  Real figure;
};
ReadAnswer ReadLoanAnalysisAnswer(std::string_view answer);

// The monthly rate of an answered rate: rate figure / 1200.
Real MonthlyRate(Real rate_figure);

// Decides which figure is missing, in this order: two or more omissions
// raise MoreThanOneVariableError; an omitted payment, then an omitted count;
// count x payment below the principal raises InconsistentDataError; then an
// omitted principal, an omitted rate, or none.
//
//   P 400000, M 1000, N 360, rate omitted -> InconsistentDataError
//   P 400000, M 1000, N 360, rate 6       -> InconsistentDataError as well
//   P omitted, M 1000, N 360, rate 12     -> Principal (compared with P = 0)
//   P 360000, M 1000, N 360, rate 12      -> None (N x M equal to P passes)
MissingFactor SelectMissingFactor(const LoanAnalysisCase& loan);

}  // namespace debtrix
