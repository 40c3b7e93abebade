// A calculation's question as a command-line option: its long name (also the
// loan tape's column), whether the question keeps a field's first item or
// the whole line, and the rule that refuses an answer.
//
//   Field, Numeric: " 7.5 " -> "7.5"   "1,5" -> usage error (a second item)
//   Line, Numeric:  " 7.5 " -> " 7.5 " "abc" -> usage error (refused)
//   Line, NonZero:  "0"     -> usage error
#pragma once

#include <string>
#include <string_view>

#include "core/case_questions.h"
#include "numfmt/answer_text.h"

namespace debtrix {

// An option is its question, as the calculation's table gives it.
using AnswerOption = CaseQuestion;

// The longest answer the line editor takes.
inline constexpr size_t kMaxAnswerLength = 255;

// A value on the command line that its question would not take.
struct UsageError {
  std::string message;
};

// The answer the question would keep for `text` typed at it; throws
// UsageError naming the option and the text when the question would refuse
// it or ask again.
AnswerText ReadAnswer(const AnswerOption& option, std::string_view text);

}  // namespace debtrix
