#include "core/final_payment.h"

#include "core/period_loop.h"
#include "numfmt/real_math.h"

namespace debtrix {
FinalPaymentRun RunFinalPayment(const FinalPaymentCase& c) {
  FinalPaymentRun run;
  const Real rate = c.rate / Real(100);
  run.balance = c.principal;
  run.period_count = c.years * c.payments_a_year;
  run.periods_run = WholePeriodCount(run.period_count);
  run.balance = RunLoanPeriods(run.balance, rate, c.payment, c.payments_a_year, run.periods_run);

  Real a = run.balance + c.payment;
  a = a * Real(100);
  a = a + Real(1) / Real(2);
  a = Floor(a);
  run.final_payment = a / Real(100);
  return run;
}

}  // namespace debtrix
