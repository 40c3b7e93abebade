// What the lender's method returns: a value, or the reason there is none.
// Errors are values here, not exceptions, so that a loan tape's bad row
// costs no more than a good one.
//
//   Outcome<Cents> m = RegularPayment(...);
//   if (!m) return Report(LenderErrorText(m.error));
//   Use(m.value);
#pragma once

#include <string_view>

namespace debtrix {

enum class LenderError {
  None,
  NotANumber,            // not digits (with commas in the usual places and one point)
  TooManyDecimals,       // an amount with more than two decimals
  OutOfRange,            // a figure too large to reckon exactly, or zero where it may not be
  NotWholeCount,         // years x payments a year is not a whole number of payments
  PaymentTooSmall,       // a payment that does not exceed its row's interest
  InconsistentData,      // no rate repays the principal: count x payment < principal
  TooManyPayments,       // the loan would run past the longest count reckoned
  UnsupportedFrequency,  // due dates for a count a year other than 1-4, 6, 12, 26, 52
  NotADate,              // not a real date written YYYY-MM-DD
};

// A short message for each error, in the words the command line shows:
//   PaymentTooSmall -> "payment does not cover the interest"
std::string_view LenderErrorText(LenderError error);

template <class T>
struct Outcome {
  T value{};
  LenderError error = LenderError::None;

  Outcome() = default;
  Outcome(T v) : value(v) {}            // NOLINT: a value converts to its outcome
  Outcome(LenderError e) : error(e) {}  // NOLINT: so does an error

  explicit operator bool() const { return error == LenderError::None; }
};

}  // namespace debtrix
