#include "core/regular_payment.h"

#include "numfmt/real_math.h"

namespace debtrix {

Real RegularPayment(const RegularPaymentCase& c) {
  // One Real rounding per step, in this order: the shown cents depend on it.
  Real q = c.rate / c.payments_a_year;
  q = q / Real(100);                           // rate per period as a fraction
  const Real g = q + Real(1);                  // growth per period
  const Real m = c.years * c.payments_a_year;  // number of payments, maybe fractional
  Real f = Power(g, m);
  f = Real(1) / f;
  f = Real(1) - f;
  f = f * c.payments_a_year;
  f = f * Real(100);
  f = c.rate / f;
  return f * c.principal;
}

}  // namespace debtrix
