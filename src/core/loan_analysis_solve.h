// Solving the missing figure of a loan analysis, and the page's totals.
//
// Every formula is a chain of operations in the number type, one rounding each, in the
// order of its parentheses; the shown cents depend on that order.
//
//   P 100000, N 360, i .01     SolvePayment      -> 1028.6127 (shown $1,028.61)
//   M 1000, N 360, i .01       SolvePrincipal    -> 97218.33
//   P 100000, M 1028.61, i .01 SolvePaymentCount -> 360.009
//   P 100000, M 1000, N 360    SolveRate         -> i with 1200 x i = 11.62709,
//                                                   after 4 Newton steps
#pragma once

#include "core/loan_analysis_case.h"
#include "numfmt/number_type.h"

namespace debtrix {

// M = (P / (1 - (1 + i)^(-N))) x i
template <NumberType Num>
Num SolvePayment(const BasicLoanAnalysisCase<Num>& loan);
// N = ln(1 / (1 - ((P x i) / M))) / ln(1 + i)
template <NumberType Num>
Num SolvePaymentCount(const BasicLoanAnalysisCase<Num>& loan);
// P = ((1 - 1 / (1 + i)^N) x M) / i
template <NumberType Num>
Num SolvePrincipal(const BasicLoanAnalysisCase<Num>& loan);

// The rate has no closed form: Newton's method on
// f(i) = P/M - (1 - (1 + i)^(-N)) / i, from i = (2 x (N - P/M)) / ((1 + N) x N),
// until the principal P' the trial rate implies lies within the band
// P x (1 - 15 x 2^-24) .. P x (1 + 2^-20).
//
// Real's 24-bit rounding can move P' in steps wider than that band, so the
// iteration may never land in it and instead go round a few rates for ever
// (261250, 4360.55, 72: the rate is 6.25 %). Each trial therefore keeps its
// miss d = |P' - P|. When a step gives a rate tried before (the same Real
// exactly), the iteration can go no further: the trial with the least d
// (the earliest of equals) is taken when d <= P x 2^-12, and otherwise the
// data are inconsistent (InconsistentDataError).
//
// A rate tiny against the precision of Real (payments that exceed the
// principal by very little in all: 1000, 100.01, 10) leaves P' mostly
// rounding noise, and the iteration can wander without coming round; the
// trials of the start value and of kMaxNewtonSteps steps are checked, and
// when none is taken the data are inconsistent as well. Arithmetic errors of
// a step are raised as they occur: a start value of 0 divides by zero, and a
// negative principal drives the rate up until it overflows.
inline constexpr int kMaxNewtonSteps = 1000;

template <NumberType Num>
struct BasicRateSolution {
  Num monthly_rate{};
  int newton_steps = 0;     // steps taken, the one that came round included
  bool came_round = false;  // taken as the closest trial, not by the band
};
using RateSolution = BasicRateSolution<Real>;
template <NumberType Num>
BasicRateSolution<Num> SolveRate(const BasicLoanAnalysisCase<Num>& loan);

// The annual per cent of a monthly rate: 1200 x i.
template <NumberType Num>
Num AnnualRate(Num monthly_rate);

// Solves the missing figure in place. A solved rate also replaces the rate
// text by the plain figure text of 1200 x i (" 11.62709"). With nothing
// missing nothing changes.
template <NumberType Num>
void SolveMissingFactor(BasicLoanAnalysisCase<Num>& loan);

// N x M, with the unrounded count and payment.
template <NumberType Num>
Num TotalPaid(const BasicLoanAnalysisCase<Num>& loan);
// (N x M) - P
template <NumberType Num>
Num TotalInterest(const BasicLoanAnalysisCase<Num>& loan);

}  // namespace debtrix
