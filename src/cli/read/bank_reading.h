// The options' values read exactly for the lender's method: amounts into
// whole cents (with the same shorthand the screens take: "2k", "2,000"),
// rates and years as exact decimals, counts as whole numbers. A value that
// cannot be read exactly is a usage error naming the option.
//
//   ReadBankAmount(principal, "2.5k")   -> 250000 (2,500.00)
//   ReadBankAmount(principal, "1.005")  -> UsageError: at most two decimals
//   ReadBankAmount(principal, "-5")     -> UsageError: negative
//   ReadBankRate(rate, "6.5")           -> {65, 1}
//   ReadBankCount(count, "360")         -> 360     ReadBankCount(count, "1.5") -> UsageError
//   BankPaymentCount(years, "1.4", 12)  -> UsageError (16.8 payments)
// Blanks around a value (spaces and tabs, cli/read/answer_option.h) are dropped.
#pragma once

#include <cstdint>
#include <string_view>

#include "cli/read/answer_option.h"
#include "lender/decimal_text.h"
#include "lender/outcome.h"
#include "lender/periodic_rate.h"

namespace debtrix {

// A lender's error that ends the calculation: its message (exit status 1;
// a loan tape's error cell).
struct BankFailure {
  std::string message;
};

Cents ReadBankAmount(const AnswerOption& option, std::string_view text);
Decimal ReadBankRate(const AnswerOption& option, std::string_view text);
int64_t ReadBankCount(const AnswerOption& option, std::string_view text);
// A count of at least 1; an empty value is `fallback` when there is one.
int64_t ReadBankPerYear(const AnswerOption& option, std::string_view text, int64_t fallback = 0);

// years x per_year, which must be a whole number of payments.
int64_t BankPaymentCount(const AnswerOption& years, std::string_view text, int64_t per_year);

// percent / (100 x per_year), refused (naming the rate as given in `text`)
// when it is too large.
PeriodicRate BankPeriodicRate(const AnswerOption& rate, std::string_view text, Decimal percent,
                              int64_t per_year);
// The same into `periodic`, where the case keeps it.
void BankPeriodicRate(const AnswerOption& rate, std::string_view text, Decimal percent,
                      int64_t per_year, PeriodicRate& periodic);

// Ends the calculation for an error of the lender's arithmetic: no rate
// repays the loan raises InconsistentDataError (212), as the screens do;
// anything else throws BankFailure with its message.
[[noreturn]] void FailBank(LenderError error);

// The value of a successful outcome, or FailBank.
template <class T>
T ValueOrFail(const Outcome<T>& outcome) {
  if (!outcome) FailBank(outcome.error);
  return outcome.value;
}

}  // namespace debtrix
