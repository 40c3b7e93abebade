/*
 * Turns three typed texts into a loan's figures in three steps that share one record. Reading
 * fills in the texts and the raw figures, the payment step converts rate and term in place, and
 * the interest step uses the converted count and the payment. The payment step therefore runs once
 * per reading and before the interest step: a second run would divide the rate by 100 again.
 */
#include "core/mortgage.h"

#include "numfmt/real_math.h"

namespace debtrix {

template <NumberType Num>
BasicMortgageCase<Num> ReadMortgageCase(std::string_view amount_text, std::string_view rate_text,
                                        std::string_view term_text) {
  BasicMortgageCase<Num> mortgage;
  mortgage.amount_text = std::string(amount_text);
  mortgage.rate_text = std::string(rate_text);
  mortgage.term_text = std::string(term_text);
  mortgage.principal = ShorthandFigure<Num>(amount_text);
  mortgage.rate = ShorthandFigure<Num>(rate_text);
  mortgage.payment_count = ShorthandFigure<Num>(term_text);
  return mortgage;
}

template <NumberType Num>
void ComputeMonthlyPayment(BasicMortgageCase<Num>& mortgage) {
  const Num one = FromInt<Num>(1), twelve = FromInt<Num>(12);
  // Two divisions, by 100 and then by 12, not one by 1200: the cents differ.
  mortgage.rate = mortgage.rate / FromInt<Num>(100);
  // The field changes its unit here from years to payments, so 30 becomes 360 and 2.5 becomes 30.
  mortgage.payment_count = twelve * mortgage.payment_count;
  mortgage.monthly_rate = mortgage.rate / twelve;
  mortgage.growth_factor = one + mortgage.monthly_rate;
  Num x = Power(mortgage.growth_factor, mortgage.payment_count);
  x = one / x;
  x = one - x;
  // At rate 0 the growth factor is 1 and so is its power, which leaves x at 0 for this division to
  // raise on.
  x = mortgage.principal / x;
  mortgage.monthly_payment = x * mortgage.monthly_rate;
}

template <NumberType Num>
void ComputeTotalInterest(BasicMortgageCase<Num>& mortgage) {
  mortgage.total_interest =
      (mortgage.payment_count * mortgage.monthly_payment) - mortgage.principal;
}

template MortgageCase ReadMortgageCase(std::string_view, std::string_view, std::string_view);
template void ComputeMonthlyPayment(MortgageCase&);
template void ComputeTotalInterest(MortgageCase&);
template BasicMortgageCase<LongReal> ReadMortgageCase(std::string_view, std::string_view,
                                                      std::string_view);
template void ComputeMonthlyPayment(BasicMortgageCase<LongReal>&);
template void ComputeTotalInterest(BasicMortgageCase<LongReal>&);

}  // namespace debtrix
