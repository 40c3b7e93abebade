#include "core/loan_analysis_solve.h"

#include "errors/errors.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real_math.h"

namespace debtrix {
namespace {

// A trial rate is accepted when the principal it implies lies in
// [P x kLowerBand, P x kUpperBand].
const Real kUpperBand = Real::FromDouble(1.0 + 0x1p-20);
const Real kLowerBand = Real::FromDouble(1.0 - 15 * 0x1p-24);

}  // namespace

Real SolvePayment(const LoanAnalysisCase& loan) {
  const Real p = loan.principal;
  const Real n = loan.payment_count;
  const Real i = loan.monthly_rate;
  const Real discount = Power(Real(1) + i, -n);
  return (p / (Real(1) - discount)) * i;
}

Real SolvePaymentCount(const LoanAnalysisCase& loan) {
  const Real p = loan.principal;
  const Real m = loan.payment;
  const Real i = loan.monthly_rate;
  const Real numerator = Ln(Real(1) / (Real(1) - ((p * i) / m)));
  return numerator / Ln(Real(1) + i);
}

Real SolvePrincipal(const LoanAnalysisCase& loan) {
  const Real m = loan.payment;
  const Real n = loan.payment_count;
  const Real i = loan.monthly_rate;
  const Real growth = Power(Real(1) + i, n);
  return ((Real(1) - Real(1) / growth) * m) / i;
}

RateSolution SolveRate(const LoanAnalysisCase& loan) {
  const Real p = loan.principal;
  const Real m = loan.payment;
  const Real n = loan.payment_count;

  RateSolution solution;
  // Named halves keep the left operand's errors first, as written.
  const Real start_numerator = Real(2) * (n - p / m);
  const Real start_denominator = (Real(1) + n) * n;
  Real i = start_numerator / start_denominator;
  for (;;) {
    // v and a serve both the trial principal and the Newton step.
    const Real v = Power(Real(1) + i, -n);
    const Real a = Real(1) - v;
    const Real trial_principal = (a * m) / i;
    const Real upper = p * kUpperBand;
    const Real lower = p * kLowerBand;
    if (trial_principal <= upper && trial_principal >= lower) break;
    if (solution.newton_steps == kMaxNewtonSteps) Raise(ErrorNumber::InconsistentDataError);
    const Real numerator = ((p * i) / m) - a;
    const Real denominator = a - (((n / (Real(1) + i)) * i) * v);
    i = (Real(1) - numerator / denominator) * i;
    ++solution.newton_steps;
  }
  solution.monthly_rate = i;
  return solution;
}

Real AnnualRate(Real monthly_rate) {
  return Real(1200) * monthly_rate;
}

void SolveMissingFactor(LoanAnalysisCase& loan) {
  switch (loan.missing) {
    case MissingFactor::Payment:
      loan.payment = SolvePayment(loan);
      break;
    case MissingFactor::PaymentCount:
      loan.payment_count = SolvePaymentCount(loan);
      break;
    case MissingFactor::Principal:
      loan.principal = SolvePrincipal(loan);
      break;
    case MissingFactor::Rate:
      loan.monthly_rate = SolveRate(loan).monthly_rate;
      loan.rate_text = PlainFigureText(AnnualRate(loan.monthly_rate));
      break;
    case MissingFactor::None:
      break;
  }
}

Real TotalPaid(const LoanAnalysisCase& loan) {
  return loan.payment_count * loan.payment;
}

Real TotalInterest(const LoanAnalysisCase& loan) {
  return TotalPaid(loan) - loan.principal;
}

}  // namespace debtrix
