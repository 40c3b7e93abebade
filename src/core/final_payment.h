// The last payment of a loan repaid with a fixed payment rounded to the cent:
// the loan is run period by period, each period's interest rounded to the
// cent, and the last payment makes up what is left.
//
//   30 years, 10 %, payment 877.57, 12 a year, principal 100000 -> 881.06
//   3 years, 9 %, payment 480.09, 4 a year, principal 5000      -> 480.05
//   1 year, 12 %, payment 900, 12 a year, principal 10000       -> 753.99
//   a period count below 1 runs no period: principal + payment
#pragma once

#include <cstdint>
#include <string>

#include "numfmt/number_type.h"

namespace debtrix {

template <NumberType Num>
struct BasicFinalPaymentCase {
  std::string term_text;       // years, as typed
  std::string rate_text;       // annual rate in percent, as typed
  std::string payment_text;    // the regular payment, as typed
  std::string count_text;      // payments a year, as typed
  std::string principal_text;  // as typed

  Num payment{};
  Num principal{};
  Num rate{};  // percent, e.g. 9
  Num years{};
  Num payments_a_year{};
};
using FinalPaymentCase = BasicFinalPaymentCase<Real>;

template <NumberType Num>
struct BasicFinalPaymentRun {
  Num period_count{};  // years x payments a year, not rounded
  int64_t periods_run = 0;
  Num balance{};        // after the regular periods
  Num final_payment{};  // whole cents
};
using FinalPaymentRun = BasicFinalPaymentRun<Real>;

template <NumberType Num>
BasicFinalPaymentRun<Num> RunFinalPayment(const BasicFinalPaymentCase<Num>& c);

}  // namespace debtrix
