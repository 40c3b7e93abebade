#include "core/regular_payment.h"

#include "numfmt/real_math.h"

namespace debtrix {

template <NumberType Num>
Num RegularPayment(const BasicRegularPaymentCase<Num>& c) {
  const Num one = FromInt<Num>(1), hundred = FromInt<Num>(100);
  // One rounding per step, in this order: the shown cents depend on it.
  Num q = c.rate / c.payments_a_year;
  q = q / hundred;                            // rate per period as a fraction
  const Num g = q + one;                      // growth per period
  const Num m = c.years * c.payments_a_year;  // number of payments, maybe fractional
  Num f = Power(g, m);
  f = one / f;
  f = one - f;
  f = f * c.payments_a_year;
  f = f * hundred;
  f = c.rate / f;
  return f * c.principal;
}

template Real RegularPayment(const BasicRegularPaymentCase<Real>&);
template LongReal RegularPayment(const BasicRegularPaymentCase<LongReal>&);

}  // namespace debtrix
