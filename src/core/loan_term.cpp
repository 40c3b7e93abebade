/*
 * Computes a loan's term from logarithms, first refusing a payment that cannot reduce the
 * principal, then deriving the payment count from the unrounded years.
 */
#include "core/loan_term.h"

#include "errors/errors.h"
#include "numfmt/real_math.h"

namespace debtrix {

template <NumberType Num>
BasicLoanTermRun<Num> RunLoanTerm(const BasicLoanTermCase<Num>& c) {
  const Num one = FromInt<Num>(1), hundred = FromInt<Num>(100);
  BasicLoanTermRun<Num> run;
  Num t = hundred * c.payments_a_year;
  t = c.principal / t;
  run.first_interest = t * c.rate;
  // At equality the logarithm's argument below would be 0, and under it negative.
  if (c.payment <= run.first_interest) Raise(ErrorNumber::InconsistentDataError);

  Num a = c.payments_a_year * c.payment;
  a = a * hundred;
  a = c.principal / a;
  a = a * c.rate;
  a = one - a;
  const Num l1 = Ln(a);

  Num b = c.rate / hundred;
  b = b / c.payments_a_year;
  b = b + one;
  Num l2 = Ln(b);
  l2 = l2 * c.payments_a_year;

  Num years = l1 / l2;
  // With a positive rate and principal, l1 is negative and l2 positive, so the quotient needs its
  // sign turned.
  run.years = -years;
  run.payment_count = c.payments_a_year * run.years;
  return run;
}

template LoanTermRun RunLoanTerm(const LoanTermCase&);
template BasicLoanTermRun<LongReal> RunLoanTerm(const BasicLoanTermCase<LongReal>&);

}  // namespace debtrix
