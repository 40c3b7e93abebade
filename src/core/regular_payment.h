// The level payment of a loan: an ordinary annuity with one compounding per
// payment period and every payment at the end of its period.
//
//   principal 100000, rate 10 %, 12 a year, 30 years  -> 877.5709  ($877.57)
//   principal 250000, rate 7.5 %, 12 a year, 30 years -> 1748.0333 ($1,748.03;
//                                                        double would give 1,748.04)
//   rate 0 or term 0      -> raises DivisionByZeroError (1 - g^-m is 0)
//   payments a year 0     -> raises DivisionByZeroError at once
#pragma once

#include <string>

#include "numfmt/number_type.h"

namespace debtrix {

// Num is Real for the figures the screens show, LongReal for the same steps
// at 56 bits.
template <NumberType Num>
struct BasicRegularPaymentCase {
  std::string term_text;       // years, as typed
  std::string rate_text;       // annual rate in percent, as typed
  std::string count_text;      // payments a year, as typed
  std::string principal_text;  // as typed

  Num principal{};
  Num rate{};  // percent, e.g. 7.5
  Num years{};
  Num payments_a_year{};
};
using RegularPaymentCase = BasicRegularPaymentCase<Real>;

// principal x rate / (100 x n x (1 - (1 + rate / (100 x n))^-(years x n))),
// n payments a year, taken in the steps that fix the cents.
template <NumberType Num>
Num RegularPayment(const BasicRegularPaymentCase<Num>& c);

}  // namespace debtrix
