// The amortization schedule's arithmetic: one payment at a time, the
// interest unrounded (only the shown fields round to cents).
//
//   periodic rate of "12"    -> 12 / 1200 as a LongReal, narrowed: 0.01
//   periodic rate of "7,5"   -> 7 / 1200 (the plain value stops at the comma)
//   balance 50, payment 60   -> principal part 60 - interest, balance held at 0
#pragma once

#include <string_view>

#include "numfmt/number_type.h"

namespace debtrix {

// One line of the schedule, in the order it is written.
template <NumberType Num>
struct BasicScheduleRow {
  Num payment_number{};
  Num interest{};
  Num principal_part{};
  Num balance{};
};
using ScheduleRow = BasicScheduleRow<Real>;

template <NumberType Num>
struct BasicScheduleState {
  Num periodic_rate{};
  Num monthly_payment{};
  Num payment_count{};
  Num balance{};         // principal still owed
  Num payment_number{};  // of the payment last listed
};
using ScheduleState = BasicScheduleState<Real>;

// The plain numeric value of the rate text (no shorthand) divided by 1200 as
// a LongReal, then narrowed once (at 56 bits: not narrowed).
template <NumberType Num = Real>
Num SchedulePeriodicRate(std::string_view rate_text);

// The state before the first payment. A payment count of 2^24 or more
// raises OverflowError: the Real payment number stops at 2^24 (1 + 2^24
// rounds back to it), so such a listing could not be counted to its end.
template <NumberType Num>
BasicScheduleState<Num> StartSchedule(std::string_view rate_text, Num principal, Num payment_count,
                                      Num monthly_payment);

// The next payment: number + 1, interest = rate x balance, principal part =
// payment - interest, balance - principal part (never below 0).
template <NumberType Num>
BasicScheduleRow<Num> NextPayment(BasicScheduleState<Num>& state);

// Whether another payment follows the one last listed.
template <NumberType Num>
inline bool MorePayments(const BasicScheduleState<Num>& state) {
  return state.payment_number < state.payment_count;
}

// (principal part + interest) + balance of the last line listed.
template <NumberType Num>
Num LastPayment(const BasicScheduleRow<Num>& row);

}  // namespace debtrix
