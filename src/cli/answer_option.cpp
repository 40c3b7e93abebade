#include "cli/answer_option.h"

#include <optional>
#include <utility>

#include "cli/quoted_value.h"
#include "errors/errors.h"

namespace debtrix {
namespace {

[[noreturn]] void Refuse(const AnswerOption& option, std::string_view text, std::string_view why) {
  std::string message = "--";
  message += option.name;
  message += ' ';
  message += QuotedValue(text);
  message += ": ";
  message += why;
  throw UsageError{std::move(message)};
}

}  // namespace

AnswerText ReadAnswer(const AnswerOption& option, std::string_view text) {
  if (text.size() > kMaxAnswerLength) Refuse(option, text, "longer than 255 characters");
  AnswerText answer;
  if (option.form == AnswerForm::Field) {
    std::optional<AnswerText> item = FieldAnswerItem(text);
    if (!item) Refuse(option, text, "holds a second item");
    answer = *std::move(item);
  } else {
    answer = text;
  }
  try {
    ApplyRefusalRule(option.rule, answer);
  } catch (const RaisedError& error) {
    if (error.number != ErrorNumber::DataEntryError) throw;
    Refuse(option, text,
           option.rule == RefusalRule::NonZero ? "not a number other than 0" : "not a number");
  }
  return answer;
}

}  // namespace debtrix
