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

#include "entry/answers.h"
#include "numfmt/real.h"

namespace debtrix {

struct FinalPaymentCase {
  AnswerText term_text;       // years, as typed
  AnswerText rate_text;       // annual rate in percent, as typed
  AnswerText payment_text;    // the regular payment, as typed
  AnswerText count_text;      // payments a year, as typed
  AnswerText principal_text;  // as typed

  Real payment;
  Real principal;
  Real rate;  // percent, e.g. 9
  Real years;
  Real payments_a_year;
};

struct FinalPaymentRun {
  Real period_count;  // years x payments a year, not rounded
  int64_t periods_run = 0;
  Real balance;        // after the regular periods
  Real final_payment;  // whole cents
};

FinalPaymentRun RunFinalPayment(const FinalPaymentCase& c);

// --- The period loop, shared with the remaining balance. ---

// Counts from 2^24 on can no longer be stepped one by one in a Real.
inline constexpr int64_t kMaxPeriodCount = (int64_t{1} << 24) - 1;

// The number of periods a loop "for period = 1, 2, ... while period <= count"
// runs: the whole part of the count, 0 below 1. A count of 2^24 or more
// raises OverflowError.
int64_t WholePeriodCount(Real count);

// One period's interest in whole cents, halves up (so -1234.5 cents is
// -12.34): floor(rate x balance x 100 / payments a year + 0.5) / 100, with
// `rate` the annual rate as a fraction.
Real PeriodInterest(Real rate, Real balance, Real payments_a_year);

// Runs `periods` periods from `balance`: each takes the period's interest
// and pays off payment - interest. Returns the balance left.
Real RunLoanPeriods(Real balance, Real rate, Real payment, Real payments_a_year, int64_t periods);

}  // namespace debtrix
