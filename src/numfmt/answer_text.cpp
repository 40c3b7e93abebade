/*
 * Cuts the answer out of a typed line and judges whether its text is acceptable. The two steps are
 * independent: a line with a second item is reported by an empty optional, while a refused text is
 * reported by a raised error.
 */
#include "numfmt/answer_text.h"

#include <algorithm>

#include "errors/errors.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

size_t SkipBlanks(std::string_view line, size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

}  // namespace

std::optional<AnswerText> FieldAnswerItem(std::string_view line) {
  size_t at = SkipBlanks(line, 0);
  AnswerText item;
  if (at < line.size() && line[at] == '"') {
    const size_t close = line.find('"', at + 1);
    // An unclosed quote takes the rest of the line, commas and trailing blanks included.
    if (close == std::string_view::npos) return AnswerText(line.substr(at + 1));
    item = line.substr(at + 1, close - at - 1);
    at = close + 1;
  } else {
    const size_t comma = std::min(line.find(',', at), line.size());
    size_t last = comma;
    while (last > at && line[last - 1] == ' ') --last;
    item = line.substr(at, last - at);
    at = comma;
  }
  // An unquoted item stops at its comma, so even "1," is refused, while an empty line gives an
  // empty item.
  if (SkipBlanks(line, at) != line.size()) return std::nullopt;
  return item;
}

void CheckNumericAnswer(std::string_view text) {
  // Text that is no number also reads as 0, so only the exact text "0" is taken as a meant zero;
  // "0.0" is refused.
  if (TextToNumber(text).IsZero() && text != "0") Raise(ErrorNumber::DataEntryError);
}

void CheckNonZeroAnswer(std::string_view text) {
  if (TextToNumber(text).IsZero()) Raise(ErrorNumber::DataEntryError);
}

void ApplyRefusalRule(RefusalRule rule, std::string_view text) {
  switch (rule) {
    case RefusalRule::None:
      return;
    case RefusalRule::Numeric:
      CheckNumericAnswer(text);
      return;
    case RefusalRule::NonZero:
      CheckNonZeroAnswer(text);
      return;
  }
}

}  // namespace debtrix
