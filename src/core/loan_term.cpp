#include "core/loan_term.h"

#include "errors/errors.h"
#include "numfmt/real_math.h"

namespace debtrix {

LoanTermRun RunLoanTerm(const LoanTermCase& c) {
  LoanTermRun run;
  Real t = Real(100) * c.payments_a_year;
  t = c.principal / t;
  run.first_interest = t * c.rate;
  if (c.payment <= run.first_interest) Raise(ErrorNumber::InconsistentDataError);

  Real a = c.payments_a_year * c.payment;
  a = a * Real(100);
  a = c.principal / a;
  a = a * c.rate;
  a = Real(1) - a;
  const Real l1 = Ln(a);

  Real b = c.rate / Real(100);
  b = b / c.payments_a_year;
  b = b + Real(1);
  Real l2 = Ln(b);
  l2 = l2 * c.payments_a_year;

  Real years = l1 / l2;
  run.years = -years;
  run.payment_count = c.payments_a_year * run.years;
  return run;
}

}  // namespace debtrix
