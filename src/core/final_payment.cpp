/*
 * Runs the loan's whole periods at the regular payment, then derives the closing payment from the
 * balance they leave.
 */
#include "core/final_payment.h"

#include "core/period_loop.h"
#include "numfmt/real_math.h"

namespace debtrix {
template <NumberType Num>
BasicFinalPaymentRun<Num> RunFinalPayment(const BasicFinalPaymentCase<Num>& c) {
  const Num one = FromInt<Num>(1), hundred = FromInt<Num>(100);
  BasicFinalPaymentRun<Num> run;
  const Num rate = c.rate / hundred;
  run.balance = c.principal;
  run.period_count = c.years * c.payments_a_year;
  run.periods_run = WholePeriodCount(run.period_count);
  run.balance = RunLoanPeriods(run.balance, rate, c.payment, c.payments_a_year, run.periods_run);

  // Adding a half before Floor rounds to the nearest cent, halves upward: 881.056 becomes 88105.6,
  // then 88106.1, then 88106, giving 881.06.
  Num a = run.balance + c.payment;
  a = a * hundred;
  a = a + one / FromInt<Num>(2);
  a = Floor(a);
  run.final_payment = a / hundred;
  return run;
}

template FinalPaymentRun RunFinalPayment(const FinalPaymentCase&);
template BasicFinalPaymentRun<LongReal> RunFinalPayment(const BasicFinalPaymentCase<LongReal>&);

}  // namespace debtrix
