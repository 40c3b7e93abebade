#include "core/period_loop.h"

#include "errors/errors.h"
#include "numfmt/real_math.h"

namespace debtrix {
namespace {

// Interest rounded to the cent, halves up.
inline Real CentInterest(Real rate, Real balance, Real payments_a_year, Real half) {
  Real a = rate * balance;
  a = a * Real(100);
  a = a / payments_a_year;
  a = a + half;
  a = Floor(a);
  return a / Real(100);
}

}  // namespace

int64_t WholePeriodCount(Real count) {
  if (count >= Real(static_cast<int>(kPeriodCountLimit))) Raise(ErrorNumber::OverflowError);
  if (count < Real(1)) return 0;
  // Below 2^24 a Real holds the count's whole part exactly.
  return static_cast<int64_t>(Floor(count).ToDouble());
}

Real PeriodInterest(Real rate, Real balance, Real payments_a_year) {
  return CentInterest(rate, balance, payments_a_year, Real(1) / Real(2));
}

Real RunLoanPeriods(Real balance, Real rate, Real payment, Real payments_a_year, int64_t periods) {
  const Real half = Real(1) / Real(2);
  for (int64_t period = 1; period <= periods; ++period) {
    const Real interest = CentInterest(rate, balance, payments_a_year, half);
    const Real principal_part = payment - interest;
    balance = balance - principal_part;
  }
  return balance;
}

}  // namespace debtrix
