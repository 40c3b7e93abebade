// The balance still owed after the payments made so far, the loan run
// period by period with each period's interest rounded to the cent.
//
//   years 3, 12 a year, 4 this year  -> 28 payments made (2 full years + 4)
//   years 2.5                         -> 1 full year before the current one
//   years below 1 count as 1; payments made below 1 leave the principal
#pragma once

#include <cstdint>
#include <string>

#include "numfmt/number_type.h"

namespace debtrix {

template <NumberType Num>
struct BasicRemainingBalanceCase {
  std::string count_text;      // payments a year, as typed
  std::string rate_text;       // annual rate in percent, as typed
  std::string payment_text;    // as typed
  std::string principal_text;  // as typed
  std::string this_year_text;  // payments made this year, as typed
  std::string years_text;      // years with payments, the current one counted

  Num payments_a_year{};
  Num rate{};  // percent
  Num payment{};
  Num principal{};
  Num payments_this_year{};
  Num years{};
};
using RemainingBalanceCase = BasicRemainingBalanceCase<Real>;

template <NumberType Num>
struct BasicRemainingBalanceRun {
  Num payments_made{};  // floor(years - 1) x payments a year + payments this year
  int64_t periods_run = 0;
  Num balance{};        // as carried through the periods
  Num shown_balance{};  // floor(100 x balance + 0.5) / 100
};
using RemainingBalanceRun = BasicRemainingBalanceRun<Real>;

// Raises OverflowError for 2^24 payments made or more, and when the balance
// leaves the range of the number type.
template <NumberType Num>
BasicRemainingBalanceRun<Num> RunRemainingBalance(const BasicRemainingBalanceCase<Num>& c);

}  // namespace debtrix
