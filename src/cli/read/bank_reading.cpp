#include "cli/read/bank_reading.h"

#include <string>
#include <utility>

#include "errors/errors.h"

namespace debtrix {
namespace {

// The trimmed value, refused when it is negative or too long.
std::string_view Checked(const AnswerOption& option, std::string_view text) {
  if (text.size() > kMaxAnswerLength) RefuseValue(option, text, "longer than 255 characters");
  const std::string_view value = TrimBlanks(text);
  if (!value.empty() && value.front() == '-') RefuseValue(option, text, "cannot be negative");
  return value;
}

}  // namespace

Cents ReadBankAmount(const AnswerOption& option, std::string_view text) {
  std::string_view value = Checked(option, text);
  int power = 0;
  if (!value.empty() && (value.back() == 'k' || value.back() == 'K')) {
    value.remove_suffix(1);
    power = 3;
  }
  const Outcome<Cents> cents = ReadCents(value, power);
  switch (cents.error) {
    case LenderError::None:
      return cents.value;
    case LenderError::TooManyDecimals:
      RefuseValue(option, text, "an amount has at most two decimals (whole cents)");
    case LenderError::OutOfRange:
      RefuseValue(option, text, "too large (at most 10,000,000,000,000.00)");
    default:
      RefuseNoFigure(option, text);
  }
}

Decimal ReadBankRate(const AnswerOption& option, std::string_view text) {
  const Outcome<Decimal> rate = ReadDecimal(Checked(option, text));
  if (rate.error == LenderError::OutOfRange) RefuseValue(option, text, "too many digits");
  if (!rate && TrimBlanks(text).ends_with('%'))
    RefuseValue(option, text, "write the rate without %");
  if (!rate) RefuseNoFigure(option, text);
  return rate.value;
}

int64_t ReadBankCount(const AnswerOption& option, std::string_view text) {
  const Outcome<Decimal> figure = ReadDecimal(Checked(option, text));
  const Outcome<int64_t> whole = figure ? WholeOf(figure.value) : Outcome<int64_t>(figure.error);
  if (!whole) RefuseValue(option, text, "not a whole number");
  if (whole.value > kMaxPayments) RefuseValue(option, text, "too large (at most 1000000)");
  return whole.value;
}

int64_t ReadBankPerYear(const AnswerOption& option, std::string_view text, int64_t fallback) {
  if (fallback > 0 && TrimBlanks(text).empty()) return fallback;
  const int64_t count = ReadBankCount(option, text);
  if (count < 1) RefuseValue(option, text, "at least 1 payment a year");
  return count;
}

int64_t BankPaymentCount(const AnswerOption& years, std::string_view text, int64_t per_year) {
  const Decimal figure = ReadBankRate(years, text);
  const Outcome<int64_t> count = WholePayments(figure, per_year);
  if (count.error == LenderError::NotWholeCount) {
    RefuseValue(years, text,
                "years x payments a year must be a whole number of payments (" +
                    std::to_string(per_year) + " a year)");
  }
  if (!count) RefuseValue(years, text, "between 1 and 1000000 payments");
  return count.value;
}

void BankPeriodicRate(const AnswerOption& rate, std::string_view text, Decimal percent,
                      int64_t per_year, PeriodicRate& periodic) {
  if (MakePeriodicRate(percent, per_year, periodic) != LenderError::None) {
    RefuseValue(rate, text, "too large or too finely divided");
  }
}

PeriodicRate BankPeriodicRate(const AnswerOption& rate, std::string_view text, Decimal percent,
                              int64_t per_year) {
  PeriodicRate periodic;
  BankPeriodicRate(rate, text, percent, per_year, periodic);
  return periodic;
}

void FailBank(LenderError error) {
  if (error == LenderError::InconsistentData) Raise(ErrorNumber::InconsistentDataError);
  throw BankFailure{std::string(LenderErrorText(error))};
}

}  // namespace debtrix
