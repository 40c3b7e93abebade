// The amortization schedule's arithmetic: one payment at a time, the
// interest unrounded (only the shown fields round to cents).
//
//   periodic rate of "12"    -> 12 / 1200 as a LongReal, narrowed: 0.01
//   periodic rate of "7,5"   -> 7 / 1200 (the plain value stops at the comma)
//   balance 50, payment 60   -> principal part 60 - interest, balance held at 0
#pragma once

#include <string_view>

#include "numfmt/real.h"

namespace debtrix {

// One line of the schedule, in the order it is written.
struct ScheduleRow {
  Real payment_number;
  Real interest;
  Real principal_part;
  Real balance;
};

struct ScheduleState {
  Real periodic_rate;
  Real monthly_payment;
  Real payment_count;
  Real balance;         // principal still owed
  Real payment_number;  // of the payment last listed
};

// The plain numeric value of the rate text (no shorthand) divided by 1200 as
// a LongReal, then narrowed once.
Real SchedulePeriodicRate(std::string_view rate_text);

// The state before the first payment. A payment count of 2^24 or more
// raises OverflowError: the Real payment number stops at 2^24 (1 + 2^24
// rounds back to it), so such a listing could not be counted to its end.
ScheduleState StartSchedule(std::string_view rate_text, Real principal, Real payment_count,
                            Real monthly_payment);

// The next payment: number + 1, interest = rate x balance, principal part =
// payment - interest, balance - principal part (never below 0).
ScheduleRow NextPayment(ScheduleState& state);

// Whether another payment follows the one last listed.
inline bool MorePayments(const ScheduleState& state) {
  return state.payment_number < state.payment_count;
}

// (principal part + interest) + balance of the last line listed.
Real LastPayment(const ScheduleRow& row);

}  // namespace debtrix
