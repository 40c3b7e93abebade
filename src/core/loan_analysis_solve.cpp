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
constexpr double kUpperBand = 1.0 + 0x1p-20;
constexpr double kLowerBand = 1.0 - 15 * 0x1p-24;
// Once the iteration has come round, the closest trial is taken when its
// miss is at most P x kCloseEnough. Sound loans, long ones included, miss by
// at most about P x 2.1 x 10^-5 where they come round; 2^-12 leaves room.
constexpr double kCloseEnough = 0x1p-12;

// A rate's exact identity: a Real stands for exactly one double, so that
// double's bits identify it; a LongReal by its sign, significand and
// exponent. Zero has no sign.
struct RateKey {
  uint64_t bits = 0;
  int exponent = 0;
  bool operator==(const RateKey&) const = default;
};

struct RateKeyHash {
  size_t operator()(const RateKey& key) const noexcept {
    return static_cast<size_t>((key.bits * 0x9E3779B97F4A7C15u) ^
                               static_cast<uint64_t>(key.exponent));
  }
};

RateKey KeyOf(Real rate) {
  return {rate.IsZero() ? 0 : std::bit_cast<uint64_t>(rate.ToDouble()), 0};
}

RateKey KeyOf(const LongReal& rate) {
  if (rate.IsZero()) return {};
  return {rate.significand() | (rate.negative() ? uint64_t{1} << 63 : 0), rate.exponent()};
}

// The rates tried so far.
template <NumberType Num>
class TriedRates {
 public:
  // Whether `rate` was new.
  bool Insert(const Num& rate) { return keys_.insert(KeyOf(rate)).second; }

 private:
  std::unordered_set<RateKey, RateKeyHash> keys_;
};

// The trial that has missed the principal by the least so far.
template <NumberType Num>
struct ClosestTrial {
  Num rate{};
  Num miss{};
  bool found = false;

  void Offer(Num trial_rate, Num trial_principal, Num principal) {
    // A trial principal of the other sign misses by at least |P| and so
    // can never be taken; skipping it also keeps the subtraction in range.
    const Num zero{};
    if ((trial_principal < zero && principal > zero) ||
        (principal < zero && trial_principal > zero)) {
      return;
    }
    Num difference = trial_principal - principal;
    if (difference < zero) difference = -difference;
    if (!found || difference < miss) *this = {trial_rate, difference, true};
  }
};

}  // namespace

template <NumberType Num>
Num SolvePayment(const BasicLoanAnalysisCase<Num>& loan) {
  const Num one = FromInt<Num>(1);
  const Num p = loan.principal;
  const Num n = loan.payment_count;
  const Num i = loan.monthly_rate;
  const Num discount = Power(one + i, -n);
  return (p / (one - discount)) * i;
}

template <NumberType Num>
Num SolvePaymentCount(const BasicLoanAnalysisCase<Num>& loan) {
  const Num one = FromInt<Num>(1);
  const Num p = loan.principal;
  const Num m = loan.payment;
  const Num i = loan.monthly_rate;
  const Num numerator = Ln(one / (one - ((p * i) / m)));
  return numerator / Ln(one + i);
}

template <NumberType Num>
Num SolvePrincipal(const BasicLoanAnalysisCase<Num>& loan) {
  const Num one = FromInt<Num>(1);
  const Num m = loan.payment;
  const Num n = loan.payment_count;
  const Num i = loan.monthly_rate;
  const Num growth = Power(one + i, n);
  return ((one - one / growth) * m) / i;
}

template <NumberType Num>
BasicRateSolution<Num> SolveRate(const BasicLoanAnalysisCase<Num>& loan) {
  const Num one = FromInt<Num>(1);
  const Num upper_band = ExactFigure<Num>(kUpperBand);
  const Num lower_band = ExactFigure<Num>(kLowerBand);
  const Num close_enough = ExactFigure<Num>(kCloseEnough);
  const Num p = loan.principal;
  const Num m = loan.payment;
  const Num n = loan.payment_count;

  BasicRateSolution<Num> solution;
  // Named halves keep the left operand's errors first, as written.
  const Num start_numerator = FromInt<Num>(2) * (n - p / m);
  const Num start_denominator = (one + n) * n;
  Num i = start_numerator / start_denominator;
  TriedRates<Num> tried;
  ClosestTrial<Num> closest;
  tried.Insert(i);
  for (;;) {
    // v and a serve both the trial principal and the Newton step.
    const Num v = Power(one + i, -n);
    const Num a = one - v;
    const Num trial_principal = (a * m) / i;
    const Num upper = p * upper_band;
    const Num lower = p * lower_band;
    if (trial_principal <= upper && trial_principal >= lower) break;
    closest.Offer(i, trial_principal, p);
    if (solution.newton_steps == kMaxNewtonSteps) Raise(ErrorNumber::InconsistentDataError);
    const Num numerator = ((p * i) / m) - a;
    const Num denominator = a - (((n / (one + i)) * i) * v);
    i = (one - numerator / denominator) * i;
    ++solution.newton_steps;
    if (!tried.Insert(i)) {
      // The same rates would follow again: take the closest, or give up.
      if (!closest.found || closest.miss > p * close_enough) {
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

template <NumberType Num>
Num AnnualRate(Num monthly_rate) {
  return FromInt<Num>(1200) * monthly_rate;
}

template <NumberType Num>
void SolveMissingFactor(BasicLoanAnalysisCase<Num>& loan) {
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

template <NumberType Num>
Num TotalPaid(const BasicLoanAnalysisCase<Num>& loan) {
  return loan.payment_count * loan.payment;
}

template <NumberType Num>
Num TotalInterest(const BasicLoanAnalysisCase<Num>& loan) {
  return TotalPaid(loan) - loan.principal;
}

template Real SolvePayment(const LoanAnalysisCase&);
template Real SolvePaymentCount(const LoanAnalysisCase&);
template Real SolvePrincipal(const LoanAnalysisCase&);
template RateSolution SolveRate(const LoanAnalysisCase&);
template Real AnnualRate(Real);
template void SolveMissingFactor(LoanAnalysisCase&);
template Real TotalPaid(const LoanAnalysisCase&);
template Real TotalInterest(const LoanAnalysisCase&);
template LongReal SolvePayment(const BasicLoanAnalysisCase<LongReal>&);
template LongReal SolvePaymentCount(const BasicLoanAnalysisCase<LongReal>&);
template LongReal SolvePrincipal(const BasicLoanAnalysisCase<LongReal>&);
template BasicRateSolution<LongReal> SolveRate(const BasicLoanAnalysisCase<LongReal>&);
template LongReal AnnualRate(LongReal);
template void SolveMissingFactor(BasicLoanAnalysisCase<LongReal>&);
template LongReal TotalPaid(const BasicLoanAnalysisCase<LongReal>&);
template LongReal TotalInterest(const BasicLoanAnalysisCase<LongReal>&);

}  // namespace debtrix
