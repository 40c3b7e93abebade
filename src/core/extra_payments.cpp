#include "core/extra_payments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/period_loop.h"
#include "errors/errors.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/answer_text.h"

namespace debtrix {

bool HasExtras(const ExtraPaymentPlan& plan) {
  if (!plan.extra.IsZero()) return true;
  return std::any_of(plan.lumps.begin(), plan.lumps.end(),
                     [](const LumpPayment& lump) { return !lump.amount.IsZero(); });
}

ExtraPaymentSchedule::ExtraPaymentSchedule(const ScheduleState& start, const ExtraPaymentPlan& plan)
    : state_(start),
      without_(start),
      has_extras_(HasExtras(plan)),
      extra_(plan.extra),
      lumps_(plan.lumps) {
  // Walked with one cursor as the payment number climbs; lumps at the same
  // payment keep the order given, which is the order they are added in.
  std::stable_sort(lumps_.begin(), lumps_.end(), [](const LumpPayment& a, const LumpPayment& b) {
    return a.payment_number < b.payment_number;
  });
}

Real ExtraPaymentSchedule::ExtraFor(Real payment_number) {
  const double n = payment_number.ToDouble();
  while (next_lump_ < lumps_.size() && lumps_[next_lump_].payment_number < n) ++next_lump_;
  Real e = extra_;
  while (next_lump_ < lumps_.size() && lumps_[next_lump_].payment_number == n) {
    e = e + lumps_[next_lump_].amount;
    ++next_lump_;
  }
  return e;
}

void ExtraPaymentSchedule::AdvanceWithoutExtras() {
  if (without_done_) return;
  const ScheduleRow row = NextPayment(without_);
  interest_without_ = interest_without_ + row.interest;
  ++payments_without_;
  without_done_ = !MorePayments(without_);
}

bool ExtraPaymentSchedule::Next(ScheduleRow& row) {
  if (done_) return false;
  if (!has_extras_) {
    // Nothing added: the schedule itself, its balance held at 0 to the count.
    row = NextPayment(state_);
    done_ = !MorePayments(state_);
  } else {
    state_.payment_number = Real(1) + state_.payment_number;
    row.payment_number = state_.payment_number;
    row.interest = state_.periodic_rate * state_.balance;
    const Real e = ExtraFor(row.payment_number);
    row.principal_part = (state_.monthly_payment - row.interest) + e;
    if (!(row.principal_part < state_.balance)) {
      // This payment clears the loan: it repays what is owed and no more.
      row.principal_part = state_.balance;
      state_.balance = Real(0);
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

ExtraPaymentSummary ExtraPaymentSchedule::Summary() {
  ScheduleRow row;
  while (Next(row)) {
  }
  ExtraPaymentSummary summary;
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

Real RowPayment(const ScheduleRow& row) {
  return row.principal_part + row.interest;
}

int64_t LastPaymentNumber(Real payment_count) {
  if (payment_count >= Real(static_cast<int>(kPeriodCountLimit))) Raise(ErrorNumber::OverflowError);
  // The listing counts 1, 2, ... while the number is below the count.
  return static_cast<int64_t>(std::max(1.0, std::ceil(payment_count.ToDouble())));
}

std::string_view PlanProblemText(PlanProblem problem) {
  switch (problem) {
    case PlanProblem::Refused:
      return "not an amount";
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
Real ReadAmount(std::string_view amount_text, std::string_view whole) {
  try {
    CheckNumericAnswer(amount_text);
  } catch (const RaisedError& error) {
    if (error.number != ErrorNumber::DataEntryError) throw;
    throw PlanInputError(PlanProblem::Refused, whole);
  }
  const Real amount = ParseAmountShorthand(amount_text);
  if (amount.IsNegative()) throw PlanInputError(PlanProblem::Negative, whole);
  return amount;
}

}  // namespace

Real ReadExtraAmount(std::string_view text) {
  return ReadAmount(text, text);
}

LumpPayment ReadLump(std::string_view text) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos) throw PlanInputError(PlanProblem::Malformed, text);
  const std::string_view number_text = text.substr(at + 1);
  if (number_text.empty() || !std::all_of(number_text.begin(), number_text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; })) {
    throw PlanInputError(PlanProblem::Malformed, text);
  }
  LumpPayment lump;
  lump.amount = ReadAmount(text.substr(0, at), text);
  // Far beyond any payment count, so a longer number is simply out of range.
  constexpr long long kCap = std::numeric_limits<int>::max();
  long long n = 0;
  for (char c : number_text) n = std::min(kCap, n * 10 + (c - '0'));
  if (n == 0) throw PlanInputError(PlanProblem::OutOfRange, text);
  lump.payment_number = static_cast<int>(n);
  return lump;
}

void CheckLumpNumber(const LumpPayment& lump, Real payment_count, std::string_view text) {
  if (lump.payment_number < 1 || lump.payment_number > LastPaymentNumber(payment_count)) {
    throw PlanInputError(PlanProblem::OutOfRange, text);
  }
}

}  // namespace debtrix
