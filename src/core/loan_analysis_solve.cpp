#include "core/loan_analysis_solve.h"

#include <bit>
#include <cstdint>
#include <unordered_set>

#include "errors/errors.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real_math.h"

namespace debtrix {
namespace {

// A trial rate is accepted when the principal it implies lies in
// [P x kLowerBand, P x kUpperBand].
const Real kUpperBand = Real::FromDouble(1.0 + 0x1p-20);
const Real kLowerBand = Real::FromDouble(1.0 - 15 * 0x1p-24);
// Once the iteration has come round, the closest trial is taken when its
// miss is at most P x kCloseEnough.
const Real kCloseEnough = Real::FromDouble(0x1p-16);

// The rates tried so far. A Real stands for exactly one double, so that
// double's bits identify it; zero has no sign.
class TriedRates {
 public:
  // Whether `rate` was new.
  bool Insert(Real rate) { return bits_.insert(Key(rate)).second; }

 private:
  static uint64_t Key(Real rate) {
    return rate.IsZero() ? 0 : std::bit_cast<uint64_t>(rate.ToDouble());
  }
  std::unordered_set<uint64_t> bits_;
};

// The trial that has missed the principal by the least so far.
struct ClosestTrial {
  Real rate;
  Real miss;
  bool found = false;

  void Offer(Real trial_rate, Real trial_principal, Real principal) {
    // A trial principal of the other sign misses by at least |P| and so
    // can never be taken; skipping it also keeps the subtraction in range.
    if ((trial_principal.IsNegative() && principal > Real()) ||
        (principal.IsNegative() && trial_principal > Real())) {
      return;
    }
    Real difference = trial_principal - principal;
    if (difference.IsNegative()) difference = -difference;
    if (!found || difference < miss) *this = {trial_rate, difference, true};
  }
};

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
  TriedRates tried;
  ClosestTrial closest;
  tried.Insert(i);
  for (;;) {
    // v and a serve both the trial principal and the Newton step.
    const Real v = Power(Real(1) + i, -n);
    const Real a = Real(1) - v;
    const Real trial_principal = (a * m) / i;
    const Real upper = p * kUpperBand;
    const Real lower = p * kLowerBand;
    if (trial_principal <= upper && trial_principal >= lower) break;
    closest.Offer(i, trial_principal, p);
    if (solution.newton_steps == kMaxNewtonSteps) Raise(ErrorNumber::InconsistentDataError);
    const Real numerator = ((p * i) / m) - a;
    const Real denominator = a - (((n / (Real(1) + i)) * i) * v);
    i = (Real(1) - numerator / denominator) * i;
    ++solution.newton_steps;
    if (!tried.Insert(i)) {
      // The same rates would follow again: take the closest, or give up.
      if (!closest.found || closest.miss > p * kCloseEnough) {
        Raise(ErrorNumber::InconsistentDataError);
      }
      i = closest.rate;
      solution.came_round = true;
      break;
    }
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
