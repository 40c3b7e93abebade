// How long a loan runs: the number of payments and the term in years that
// repay it with a given regular payment.
//
//   principal 100000, 12 a year, payment 1028.61, rate 12 -> 30.0 years, 360 payments
//   principal 100000, 12 a year, payment 1000.01, rate 12 -> about 96.4 years, 1157
//   payment 1000 (the first period's interest)            -> raises InconsistentDataError
#pragma once

#include <string>

#include "numfmt/number_type.h"

namespace debtrix {

template <NumberType Num>
struct BasicLoanTermCase {
  std::string principal_text;  // as typed
  std::string count_text;      // payments a year, as typed
  std::string payment_text;    // as typed
  std::string rate_text;       // annual rate in percent, as typed

  Num principal{};
  Num payments_a_year{};
  Num payment{};
  Num rate{};  // percent
};
using LoanTermCase = BasicLoanTermCase<Real>;

template <NumberType Num>
struct BasicLoanTermRun {
  Num first_interest{};  // principal / (100 x payments a year) x rate
  Num years{};           // unrounded
  Num payment_count{};   // payments a year x years, unrounded
};
using LoanTermRun = BasicLoanTermRun<Real>;

// years = -ln(1 - principal x rate / (100 x n x payment)) / (n x ln(1 + rate / (100 x n))),
// n payments a year. A payment not above the first period's interest raises
// InconsistentDataError before anything else is computed.
template <NumberType Num>
BasicLoanTermRun<Num> RunLoanTerm(const BasicLoanTermCase<Num>& c);

}  // namespace debtrix
