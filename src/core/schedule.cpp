#include "core/schedule.h"

#include "core/period_loop.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {

Real SchedulePeriodicRate(std::string_view rate_text) {
  return Narrow(TextToNumber(rate_text) / LongReal::FromUint64(1200));
}

ScheduleState StartSchedule(std::string_view rate_text, Real principal, Real payment_count,
                            Real monthly_payment) {
  // The Real payment number must be able to count to the end.
  if (payment_count >= Real(static_cast<int>(kPeriodCountLimit))) {
    Raise(ErrorNumber::OverflowError);
  }
  ScheduleState state;
  state.balance = principal;
  state.periodic_rate = SchedulePeriodicRate(rate_text);
  state.monthly_payment = monthly_payment;
  state.payment_count = payment_count;
  state.payment_number = Real(0);
  return state;
}

ScheduleRow NextPayment(ScheduleState& state) {
  ScheduleRow row;
  state.payment_number = Real(1) + state.payment_number;
  row.payment_number = state.payment_number;
  row.interest = state.periodic_rate * state.balance;
  row.principal_part = state.monthly_payment - row.interest;
  state.balance = state.balance - row.principal_part;
  if (state.balance < Real(0)) state.balance = Real(0);
  row.balance = state.balance;
  return row;
}

Real LastPayment(const ScheduleRow& row) {
  return (row.principal_part + row.interest) + row.balance;
}

}  // namespace debtrix
