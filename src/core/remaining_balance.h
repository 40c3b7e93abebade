// The balance still owed after the payments made so far, the loan run
// period by period with each period's interest rounded to the cent.
//
//   years 3, 12 a year, 4 this year  -> 28 payments made (2 full years + 4)
//   years 2.5                         -> 1 full year before the current one
//   years below 1 count as 1; payments made below 1 leave the principal
#pragma once

#include <cstdint>
#include <string>

#include "numfmt/real.h"

namespace debtrix {

struct RemainingBalanceCase {
  std::string count_text;      // payments a year, as typed
  std::string rate_text;       // annual rate in percent, as typed
  std::string payment_text;    // as typed
  std::string principal_text;  // as typed
  std::string this_year_text;  // payments made this year, as typed
  std::string years_text;      // years with payments, the current one counted

  Real payments_a_year;
  Real rate;  // percent
  Real payment;
  Real principal;
  Real payments_this_year;
  Real years;
};

struct RemainingBalanceRun {
  Real payments_made;  // floor(years - 1) x payments a year + payments this year
  int64_t periods_run = 0;
  Real balance;        // as carried through the periods
  Real shown_balance;  // floor(100 x balance + 0.5) / 100
};

// Raises OverflowError for 2^24 payments made or more, and when the balance
// leaves the range of Real.
RemainingBalanceRun RunRemainingBalance(const RemainingBalanceCase& c);

}  // namespace debtrix
