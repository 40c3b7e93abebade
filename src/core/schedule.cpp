/*
 * Steps an amortization schedule through a state that the caller holds. StartSchedule fills it,
 * and each NextPayment advances its number and balance and returns the matching row. NextPayment
 * does not look at the payment count, so the caller asks MorePayments before each step.
 * LastPayment needs just the final row.
 */
#include "core/schedule.h"

#include "core/period_loop.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {

template <NumberType Num>
Num SchedulePeriodicRate(std::string_view rate_text) {
  // One division by 1200, where ComputeMonthlyPayment divides by 100 and then 12, so the two
  // monthly rates can differ in their last digits.
  return FromLongReal<Num>(TextToNumber(rate_text) / LongReal::FromUint64(1200));
}

template <NumberType Num>
BasicScheduleState<Num> StartSchedule(std::string_view rate_text, Num principal, Num payment_count,
                                      Num monthly_payment) {
  // The Real payment number must be able to count to the end.
  if (payment_count >= FromInt<Num>(static_cast<int>(kPeriodCountLimit))) {
    Raise(ErrorNumber::OverflowError);
  }
  BasicScheduleState<Num> state;
  state.balance = principal;
  state.periodic_rate = SchedulePeriodicRate<Num>(rate_text);
  state.monthly_payment = monthly_payment;
  // Kept unrounded: a count of 30.5 lists 31 rows, since payment 30 is still below it.
  state.payment_count = payment_count;
  state.payment_number = Num();
  return state;
}

template <NumberType Num>
BasicScheduleRow<Num> NextPayment(BasicScheduleState<Num>& state) {
  BasicScheduleRow<Num> row;
  state.payment_number = FromInt<Num>(1) + state.payment_number;
  row.payment_number = state.payment_number;
  row.interest = state.periodic_rate * state.balance;
  row.principal_part = state.monthly_payment - row.interest;
  state.balance = state.balance - row.principal_part;
  // Only the balance is held at 0. The row's principal part stays whole: balance 50, payment 60
  // and interest 0.50 still list 59.50.
  if (state.balance < Num()) state.balance = Num();
  row.balance = state.balance;
  return row;
}

template <NumberType Num>
Num LastPayment(const BasicScheduleRow<Num>& row) {
  // The first two parts make up the regular payment, so 3.00 still owed raises the closing payment
  // by 3.00.
  return (row.principal_part + row.interest) + row.balance;
}

template Real SchedulePeriodicRate(std::string_view);
template ScheduleState StartSchedule(std::string_view, Real, Real, Real);
template ScheduleRow NextPayment(ScheduleState&);
template Real LastPayment(const ScheduleRow&);
template LongReal SchedulePeriodicRate(std::string_view);
template BasicScheduleState<LongReal> StartSchedule(std::string_view, LongReal, LongReal, LongReal);
template BasicScheduleRow<LongReal> NextPayment(BasicScheduleState<LongReal>&);
template LongReal LastPayment(const BasicScheduleRow<LongReal>&);

}  // namespace debtrix
