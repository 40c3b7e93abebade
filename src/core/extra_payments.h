// Paying more than the schedule asks: a fixed extra with every payment and
// lump sums at chosen payments, keeping the monthly payment and shortening
// the loan. The rows come one at a time, in the schedule's own arithmetic,
// with a summary against the same schedule without extras.
//
//   no extras, or every amount 0 -> the schedule's rows exactly, clamping
//                                   included, to the payment count
//   principal part = (payment - interest) + (extra + lumps at n)
//   principal part >= balance    -> it becomes the balance, balance 0, the
//                                   loan ends at that payment
//   ReadLump("5k@12")            -> 5000 at payment 12
//   ReadLump("-5@12")            -> throws PlanInputError (Negative)
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/schedule.h"
#include "numfmt/number_type.h"

namespace debtrix {

template <NumberType Num>
struct BasicLumpPayment {
  Num amount{};
  int payment_number = 0;  // 1 for the first payment
};
using LumpPayment = BasicLumpPayment<Real>;

template <NumberType Num>
struct BasicExtraPaymentPlan {
  Num extra{};                               // added to every payment; 0 if none
  std::vector<BasicLumpPayment<Num>> lumps;  // in the order given
};
using ExtraPaymentPlan = BasicExtraPaymentPlan<Real>;

// Whether the plan adds anything at all (some amount other than 0).
template <NumberType Num>
bool HasExtras(const BasicExtraPaymentPlan<Num>& plan);

template <NumberType Num>
struct BasicExtraPaymentSummary {
  int payments_made = 0;
  int payments_without_extras = 0;
  int payments_saved = 0;               // without minus with
  Num total_interest{};                 // each row's interest, in payment order
  Num total_interest_without_extras{};  // the same, for the schedule without extras
  Num interest_saved{};                 // without minus with
  Num last_payment{};                   // (principal part + interest) + balance, last row
};
using ExtraPaymentSummary = BasicExtraPaymentSummary<Real>;

// The rows of one schedule with a plan, one at a time:
//
//   ExtraPaymentSchedule schedule(StartSchedule(...), plan);
//   ScheduleRow row;
//   while (schedule.Next(row)) Write(row);
//   const ExtraPaymentSummary summary = schedule.Summary();
//
// Nothing is kept but the current state, so a long schedule streams. The
// schedule without extras runs alongside for the summary. Raises what the
// arithmetic raises (OverflowError). A lump at a payment the loan does not
// reach is never applied.
template <NumberType Num>
class BasicExtraPaymentSchedule {
 public:
  using Row = BasicScheduleRow<Num>;

  BasicExtraPaymentSchedule(const BasicScheduleState<Num>& start,
                            const BasicExtraPaymentPlan<Num>& plan);

  // The next row into `row`; false, and `row` untouched, after the last.
  bool Next(Row& row);

  // The figures of the whole schedule; the rows not yet taken are run
  // through first (and are then no longer given by Next).
  BasicExtraPaymentSummary<Num> Summary();

 private:
  Num ExtraFor(Num payment_number);
  void AdvanceWithoutExtras();

  BasicScheduleState<Num> state_;
  BasicScheduleState<Num> without_;  // the same schedule without extras
  bool has_extras_;
  bool done_ = false;
  bool without_done_ = false;
  Num extra_;
  std::vector<BasicLumpPayment<Num>> lumps_;  // by payment number, given order kept within one
  std::size_t next_lump_ = 0;
  Row last_row_{};
  int payments_ = 0;
  int payments_without_ = 0;
  Num interest_{};
  Num interest_without_{};
};
using ExtraPaymentSchedule = BasicExtraPaymentSchedule<Real>;

// What a row's payment amounts to: principal part + interest.
template <NumberType Num>
Num RowPayment(const BasicScheduleRow<Num>& row);

// The number of the last payment listed without extras: the payment count
// rounded up to a whole number, and at least 1. A count of 2^24 or more
// raises OverflowError, as the schedule's start does.
template <NumberType Num>
int64_t LastPaymentNumber(Num payment_count);

// Why an extra or a lump was refused; each a usage error on the command line.
enum class PlanProblem {
  Refused,     // refused as the principal would be ("", "abc", "0.0", "1.2m")
  Negative,    // an amount below 0
  Malformed,   // a lump not of the form AMOUNT@N, N a whole number
  OutOfRange,  // a lump's payment number outside 1 to the payment count
};

// A short text for the problem, for a message that names the option.
std::string_view PlanProblemText(PlanProblem problem);

class PlanInputError : public std::runtime_error {
 public:
  PlanInputError(PlanProblem problem, std::string_view text);
  PlanProblem Problem() const noexcept { return problem_; }
  // The text refused, as given.
  const std::string& Text() const noexcept { return text_; }

 private:
  PlanProblem problem_;
  std::string text_;
};

// An extra amount, read as the principal is read (the amount shorthand,
// after the principal's refusal rule). Throws PlanInputError (Refused,
// Negative); a figure too large raises OverflowError, as for the principal.
template <NumberType Num = Real>
Num ReadExtraAmount(std::string_view text);

// "AMOUNT@N": the amount as ReadExtraAmount reads it (the text up to the
// last "@"), N one or more digits. Throws PlanInputError (Malformed,
// Refused, Negative, or OutOfRange for N = 0).
template <NumberType Num = Real>
BasicLumpPayment<Num> ReadLump(std::string_view text);

// Throws PlanInputError (OutOfRange, naming `text`) unless the lump's
// payment number is 1 to LastPaymentNumber(payment_count).
template <NumberType Num>
void CheckLumpNumber(const BasicLumpPayment<Num>& lump, Num payment_count, std::string_view text);

}  // namespace debtrix
