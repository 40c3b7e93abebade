// The mortgage summary's figures: the level monthly payment and the total
// interest over the term, each step one Real operation in a fixed order (the
// shown cents depend on it).
//
//   100000 at 12 percent for 30 years -> 360 payments of 1028.61,
//                                        total interest about 270300.56
//   a term of "0"                     -> raises DivisionByZeroError
#pragma once

#include <string>
#include <string_view>

#include "numfmt/number_type.h"

namespace debtrix {

// One mortgage, from its first question to the end of its schedule. The
// texts stay as typed, since the result page and the schedule read them.
template <NumberType Num>
struct BasicMortgageCase {
  std::string amount_text;
  std::string rate_text;
  std::string term_text;

  Num principal{};
  Num rate{};           // the typed percentage, then that divided by 100
  Num payment_count{};  // the term in years, then 12 times that (not rounded)
  Num monthly_rate{};
  Num growth_factor{};
  Num monthly_payment{};
  Num total_interest{};
};
using MortgageCase = BasicMortgageCase<Real>;

// The record with its three texts and their shorthand figures (principal,
// rate as typed, term in years). Raises what the shorthand raises.
template <NumberType Num = Real>
BasicMortgageCase<Num> ReadMortgageCase(std::string_view amount_text, std::string_view rate_text,
                                        std::string_view term_text);

// rate / 100, then payment count, monthly rate, growth factor and the
// monthly payment = principal / (1 - 1 / growth^count) x monthly rate.
// Raises DivisionByZeroError, OverflowError or IllegalFunctionCallError.
template <NumberType Num>
void ComputeMonthlyPayment(BasicMortgageCase<Num>& mortgage);

// total interest = payment count x monthly payment - principal.
template <NumberType Num>
void ComputeTotalInterest(BasicMortgageCase<Num>& mortgage);

}  // namespace debtrix
