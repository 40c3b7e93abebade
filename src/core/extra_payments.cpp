#include "core/extra_payments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/period_loop.h"
#include "errors/errors.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/answer_text.h"

namespace debtrix {

template <NumberType Num>
bool HasExtras(const BasicExtraPaymentPlan<Num>& plan) {
  if (!plan.extra.IsZero()) return true;
  return std::any_of(plan.lumps.begin(), plan.lumps.end(),
                     [](const BasicLumpPayment<Num>& lump) { return !lump.amount.IsZero(); });
}

template <NumberType Num>
BasicExtraPaymentSchedule<Num>::BasicExtraPaymentSchedule(const BasicScheduleState<Num>& start,
                                                          const BasicExtraPaymentPlan<Num>& plan)
    : state_(start),
      without_(start),
      has_extras_(HasExtras(plan)),
      extra_(plan.extra),
      lumps_(plan.lumps) {
  // Walked with one cursor as the payment number climbs; lumps at the same
  // payment keep the order given, which is the order they are added in.
  std::stable_sort(lumps_.begin(), lumps_.end(),
                   [](const BasicLumpPayment<Num>& a, const BasicLumpPayment<Num>& b) {
                     return a.payment_number < b.payment_number;
                   });
}

template <NumberType Num>
Num BasicExtraPaymentSchedule<Num>::ExtraFor(Num payment_number) {
  const double n = payment_number.ToDouble();
  while (next_lump_ < lumps_.size() && lumps_[next_lump_].payment_number < n) ++next_lump_;
  Num e = extra_;
  while (next_lump_ < lumps_.size() && lumps_[next_lump_].payment_number == n) {
    e = e + lumps_[next_lump_].amount;
    ++next_lump_;
  }
  return e;
}

template <NumberType Num>
void BasicExtraPaymentSchedule<Num>::AdvanceWithoutExtras() {
  if (without_done_) return;
  const Row row = NextPayment(without_);
  interest_without_ = interest_without_ + row.interest;
  ++payments_without_;
  without_done_ = !MorePayments(without_);
}

template <NumberType Num>
bool BasicExtraPaymentSchedule<Num>::Next(Row& row) {
  if (done_) return false;
  if (!has_extras_) {
    // Nothing added: the schedule itself, its balance held at 0 to the count.
    row = NextPayment(state_);
    done_ = !MorePayments(state_);
  } else {
    state_.payment_number = FromInt<Num>(1) + state_.payment_number;
    row.payment_number = state_.payment_number;
    row.interest = state_.periodic_rate * state_.balance;
    const Num e = ExtraFor(row.payment_number);
    row.principal_part = (state_.monthly_payment - row.interest) + e;
    if (!(row.principal_part < state_.balance)) {
      // This payment clears the loan: it repays what is owed and no more.
      row.principal_part = state_.balance;
      state_.balance = Num();
      done_ = true;
    } else {
      state_.balance = state_.balance - row.principal_part;
      done_ = !MorePayments(state_);
    }
    row.balance = state_.balance;
    AdvanceWithoutExtras();
  }
  interest_ = interest_ + row.interest;
  ++payments_;
  last_row_ = row;
  return true;
}

template <NumberType Num>
BasicExtraPaymentSummary<Num> BasicExtraPaymentSchedule<Num>::Summary() {
  Row row;
  while (Next(row)) {
  }
  BasicExtraPaymentSummary<Num> summary;
  summary.payments_made = payments_;
  summary.total_interest = interest_;
  if (has_extras_) {
    while (!without_done_) AdvanceWithoutExtras();
    summary.payments_without_extras = payments_without_;
    summary.total_interest_without_extras = interest_without_;
  } else {
    summary.payments_without_extras = payments_;
    summary.total_interest_without_extras = interest_;
  }
  summary.payments_saved = summary.payments_without_extras - summary.payments_made;
  summary.interest_saved = summary.total_interest_without_extras - summary.total_interest;
  summary.last_payment = LastPayment(last_row_);
  return summary;
}

template <NumberType Num>
Num RowPayment(const BasicScheduleRow<Num>& row) {
  return row.principal_part + row.interest;
}

template <NumberType Num>
int64_t LastPaymentNumber(Num payment_count) {
  if (payment_count >= FromInt<Num>(static_cast<int>(kPeriodCountLimit))) {
    Raise(ErrorNumber::OverflowError);
  }
  // The listing counts 1, 2, ... while the number is below the count.
  return static_cast<int64_t>(std::max(1.0, std::ceil(payment_count.ToDouble())));
}

std::string_view PlanProblemText(PlanProblem problem) {
  switch (problem) {
    case PlanProblem::Refused:
      return "not an amount (write 1200000, 1,200,000 or 1200k)";
    case PlanProblem::Negative:
      return "negative amount";
    case PlanProblem::Malformed:
      return "not of the form AMOUNT@N";
    case PlanProblem::OutOfRange:
      return "payment number outside 1 to the payment count";
  }
  return "refused";
}

PlanInputError::PlanInputError(PlanProblem problem, std::string_view text)
    : std::runtime_error(std::string(PlanProblemText(problem))), problem_(problem), text_(text) {}

namespace {

// The amount part alone; `whole` is the text named in an error.
template <NumberType Num>
Num ReadAmount(std::string_view amount_text, std::string_view whole) {
  // Every character must count in the amount: "1.2m" is not 1.2.
  if (!ScanAmountShorthand(amount_text).whole) throw PlanInputError(PlanProblem::Refused, whole);
  try {
    CheckNumericAnswer(amount_text);
  } catch (const RaisedError& error) {
    if (error.number != ErrorNumber::DataEntryError) throw;
    throw PlanInputError(PlanProblem::Refused, whole);
  }
  const Num amount = ShorthandFigure<Num>(amount_text);
  if (amount < Num()) throw PlanInputError(PlanProblem::Negative, whole);
  return amount;
}

}  // namespace

template <NumberType Num>
Num ReadExtraAmount(std::string_view text) {
  return ReadAmount<Num>(text, text);
}

template <NumberType Num>
BasicLumpPayment<Num> ReadLump(std::string_view text) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos) throw PlanInputError(PlanProblem::Malformed, text);
  const std::string_view number_text = text.substr(at + 1);
  if (number_text.empty() || !std::all_of(number_text.begin(), number_text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; })) {
    throw PlanInputError(PlanProblem::Malformed, text);
  }
  BasicLumpPayment<Num> lump;
  lump.amount = ReadAmount<Num>(text.substr(0, at), text);
  // Far beyond any payment count, so a longer number is simply out of range.
  constexpr long long kCap = std::numeric_limits<int>::max();
  long long n = 0;
  for (char c : number_text) n = std::min(kCap, n * 10 + (c - '0'));
  if (n == 0) throw PlanInputError(PlanProblem::OutOfRange, text);
  lump.payment_number = static_cast<int>(n);
  return lump;
}

template <NumberType Num>
void CheckLumpNumber(const BasicLumpPayment<Num>& lump, Num payment_count, std::string_view text) {
  if (lump.payment_number < 1 || lump.payment_number > LastPaymentNumber(payment_count)) {
    throw PlanInputError(PlanProblem::OutOfRange, text);
  }
}

template bool HasExtras(const ExtraPaymentPlan&);
template class BasicExtraPaymentSchedule<Real>;
template Real RowPayment(const ScheduleRow&);
template int64_t LastPaymentNumber(Real);
template Real ReadExtraAmount(std::string_view);
template LumpPayment ReadLump(std::string_view);
template void CheckLumpNumber(const LumpPayment&, Real, std::string_view);
template bool HasExtras(const BasicExtraPaymentPlan<LongReal>&);
template class BasicExtraPaymentSchedule<LongReal>;
template LongReal RowPayment(const BasicScheduleRow<LongReal>&);
template int64_t LastPaymentNumber(LongReal);
template LongReal ReadExtraAmount(std::string_view);
template BasicLumpPayment<LongReal> ReadLump(std::string_view);
template void CheckLumpNumber(const BasicLumpPayment<LongReal>&, LongReal, std::string_view);

}  // namespace debtrix
