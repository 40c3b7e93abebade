#include "core/mortgage.h"

#include "numfmt/amount_shorthand.h"
#include "numfmt/real_math.h"

namespace debtrix {

MortgageCase ReadMortgageCase(std::string_view amount_text, std::string_view rate_text,
                              std::string_view term_text) {
  MortgageCase mortgage;
  mortgage.amount_text = std::string(amount_text);
  mortgage.rate_text = std::string(rate_text);
  mortgage.term_text = std::string(term_text);
  mortgage.principal = ParseAmountShorthand(amount_text);
  mortgage.rate = ParseAmountShorthand(rate_text);
  mortgage.payment_count = ParseAmountShorthand(term_text);
  return mortgage;
}

void ComputeMonthlyPayment(MortgageCase& mortgage) {
  // Two divisions, by 100 and then by 12, not one by 1200: the cents differ.
  mortgage.rate = mortgage.rate / Real(100);
  mortgage.payment_count = Real(12) * mortgage.payment_count;
  mortgage.monthly_rate = mortgage.rate / Real(12);
  mortgage.growth_factor = Real(1) + mortgage.monthly_rate;
  Real x = Power(mortgage.growth_factor, mortgage.payment_count);
  x = Real(1) / x;
  x = Real(1) - x;
  x = mortgage.principal / x;
  mortgage.monthly_payment = x * mortgage.monthly_rate;
}

void ComputeTotalInterest(MortgageCase& mortgage) {
  mortgage.total_interest =
      (mortgage.payment_count * mortgage.monthly_payment) - mortgage.principal;
}

}  // namespace debtrix
