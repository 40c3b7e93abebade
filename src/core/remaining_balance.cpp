#include "core/remaining_balance.h"

#include "core/period_loop.h"
#include "numfmt/real_math.h"

namespace debtrix {

RemainingBalanceRun RunRemainingBalance(const RemainingBalanceCase& c) {
  RemainingBalanceRun run;
  const Real years = c.years < Real(1) ? Real(1) : c.years;
  const Real rate = c.rate / Real(100);
  const Real half = Real(1) / Real(2);

  // Full years before the current one count with all their payments.
  Real made = years - Real(1);
  made = Floor(made);
  made = made * c.payments_a_year;
  run.payments_made = made + c.payments_this_year;

  run.periods_run = WholePeriodCount(run.payments_made);
  run.balance = RunLoanPeriods(c.principal, rate, c.payment, c.payments_a_year, run.periods_run);

  Real shown = Real(100) * run.balance;
  shown = shown + half;
  shown = Floor(shown);
  run.shown_balance = shown / Real(100);
  return run;
}

}  // namespace debtrix
