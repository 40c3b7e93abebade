// The loan analysis case: the four answers, their figures, and which of
// them is to be solved.
#pragma once

#include <string>
#include <string_view>

#include "numfmt/number_type.h"

namespace debtrix {

enum class MissingFactor { Principal, Payment, PaymentCount, Rate, None };

// Built afresh on every pass through the question page. The texts are the
// answers with their commas removed (a trailing K stays); an empty text marks
// an omitted answer, whose figure is 0.
template <NumberType Num>
struct BasicLoanAnalysisCase {
  std::string principal_text;
  std::string payment_text;
  std::string count_text;
  std::string rate_text;  // replaced by the solved annual rate when that is missing
  Num principal{};
  Num payment{};        // paid each month
  Num payment_count{};  // monthly payments; a solved count stays fractional
  Num monthly_rate{};   // rate figure / 1200, set only when the rate is answered
  MissingFactor missing = MissingFactor::None;
};
using LoanAnalysisCase = BasicLoanAnalysisCase<Real>;

// The four questions, in the order they are asked.
enum class LoanAnalysisAnswer { Principal, Payment, PaymentCount, Rate };

// Takes one typed answer into the case, read through the amount shorthand:
// the figure is its shorthand figure and the text keeps the answer with
// every comma removed. An answered rate also sets the monthly rate.
// Raises OverflowError for a figure beyond the number type's range.
//
//   "100,000" -> text "100000", figure 100000    "100k" -> "100k", 100000
//   ","       -> text "" (omitted), figure 0     " "    -> " " (answered), 0
//   rate "12" -> monthly rate .01
template <NumberType Num>
void TakeLoanAnalysisAnswer(BasicLoanAnalysisCase<Num>& loan, LoanAnalysisAnswer which,
                            std::string_view answer);

// The monthly rate of an annual per cent: rate figure / 1200.
template <NumberType Num>
Num MonthlyRate(Num rate_figure);

// Decides which figure is missing, in this order: two or more omissions
// raise MoreThanOneVariableError; an omitted payment, then an omitted count;
// count x payment below the principal raises InconsistentDataError; then an
// omitted principal, an omitted rate, or none.
//
//   P 400000, M 1000, N 360, rate omitted -> InconsistentDataError
//   P 400000, M 1000, N 360, rate 6       -> InconsistentDataError as well
//   P omitted, M 1000, N 360, rate 12     -> Principal (compared with P = 0)
//   P 360000, M 1000, N 360, rate 12      -> None (N x M equal to P passes)
template <NumberType Num>
MissingFactor SelectMissingFactor(const BasicLoanAnalysisCase<Num>& loan);

}  // namespace debtrix
