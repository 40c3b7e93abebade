/*
 * Works out how many payments have been made, runs the loan for that many periods and rounds the
 * outcome for display, keeping the carried balance beside the shown one.
 */
#include "core/remaining_balance.h"

#include "core/period_loop.h"
#include "numfmt/real_math.h"

namespace debtrix {

template <NumberType Num>
BasicRemainingBalanceRun<Num> RunRemainingBalance(const BasicRemainingBalanceCase<Num>& c) {
  const Num one = FromInt<Num>(1), hundred = FromInt<Num>(100);
  BasicRemainingBalanceRun<Num> run;
  // Without this minimum, 0.5 years would floor to -1 full years and take away a year of payments.
  const Num years = c.years < one ? one : c.years;
  const Num rate = c.rate / hundred;
  const Num half = one / FromInt<Num>(2);

  // Full years before the current one count with all their payments.
  Num made = years - one;
  made = Floor(made);
  made = made * c.payments_a_year;
  run.payments_made = made + c.payments_this_year;

  run.periods_run = WholePeriodCount(run.payments_made);
  run.balance = RunLoanPeriods(c.principal, rate, c.payment, c.payments_a_year, run.periods_run);

  // A balance of 99.996 goes to 9999.6, 10000.1, 10000 and then 100.
  Num shown = hundred * run.balance;
  shown = shown + half;
  shown = Floor(shown);
  run.shown_balance = shown / hundred;
  return run;
}

template RemainingBalanceRun RunRemainingBalance(const RemainingBalanceCase&);
template BasicRemainingBalanceRun<LongReal> RunRemainingBalance(
    const BasicRemainingBalanceCase<LongReal>&);

}  // namespace debtrix
