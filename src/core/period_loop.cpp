/*
 * Runs a loan forward one period at a time, rounding each period's interest to the cent before it
 * touches the balance. WholePeriodCount gives the integer count that RunLoanPeriods takes. The
 * loop and PeriodInterest both go through CentInterest, so they round alike.
 */
#include "core/period_loop.h"

#include "errors/errors.h"
#include "numfmt/real_math.h"

namespace debtrix {
namespace {

// Interest rounded to the cent, halves up.
template <NumberType Num>
inline Num CentInterest(Num rate, Num balance, Num payments_a_year, Num half, Num hundred) {
  // Rate .1, balance 100000, 12 a year: 10000, then 1000000, 83333.33, 83333.83, floored to 83333,
  // and 833.33.
  Num a = rate * balance;
  a = a * hundred;
  a = a / payments_a_year;
  a = a + half;
  a = Floor(a);
  return a / hundred;
}

template <NumberType Num>
Num Half() {
  return FromInt<Num>(1) / FromInt<Num>(2);
}

}  // namespace

template <NumberType Num>
int64_t WholePeriodCount(Num count) {
  if (count >= FromInt<Num>(static_cast<int>(kPeriodCountLimit))) {
    Raise(ErrorNumber::OverflowError);
  }
  // Negative counts end here too, so the result is never below 0.
  if (count < FromInt<Num>(1)) return 0;
  // Below 2^24 either type holds the count's whole part exactly.
  return static_cast<int64_t>(Floor(count).ToDouble());
}

template <NumberType Num>
Num PeriodInterest(Num rate, Num balance, Num payments_a_year) {
  return CentInterest(rate, balance, payments_a_year, Half<Num>(), FromInt<Num>(100));
}

template <NumberType Num>
Num RunLoanPeriods(Num balance, Num rate, Num payment, Num payments_a_year, int64_t periods) {
  const Num half = Half<Num>();
  const Num hundred = FromInt<Num>(100);
  for (int64_t period = 1; period <= periods; ++period) {
    const Num interest = CentInterest(rate, balance, payments_a_year, half, hundred);
    // Interest above the payment makes this part negative, and the balance then grows.
    const Num principal_part = payment - interest;
    balance = balance - principal_part;
  }
  return balance;
}

template int64_t WholePeriodCount(Real);
template Real PeriodInterest(Real, Real, Real);
template Real RunLoanPeriods(Real, Real, Real, Real, int64_t);
template int64_t WholePeriodCount(LongReal);
template LongReal PeriodInterest(LongReal, LongReal, LongReal);
template LongReal RunLoanPeriods(LongReal, LongReal, LongReal, LongReal, int64_t);

}  // namespace debtrix
