// A calculation's question as a command-line option: its long name (also the
// loan tape's column), whether the question keeps a field's first item or
// the whole line, and the rule that refuses an answer. The command line
// reads a value strictly: every character of it must count in its figure
// (blanks around it aside), and no figure may be negative.
//
//   Field, Numeric: " 7.5 " -> "7.5"   "1,5" -> usage error (a second item)
//   Line, Numeric:  " 7.5 " -> " 7.5 " "abc" -> usage error (refused)
//   Line, NonZero:  "0"     -> usage error
//   --principal "1.2m"     -> usage error (read only in part), "1,200k" -> "1,200k"
//   --rate "6.5%", "-1"    -> usage error
#pragma once

#include <string>
#include <string_view>

#include "core/case_questions.h"
#include "numfmt/answer_text.h"

namespace debtrix {

// An option is its question, as the calculation's table gives it.
using AnswerOption = CaseQuestion;

// What an option's value is, by its name: an amount (the principal, a
// payment), a rate in percent, or another figure (years, counts).
enum class ValueKind { Amount, Rate, Figure };
ValueKind KindOf(const AnswerOption& option);

// The longest answer the line editor takes.
inline constexpr size_t kMaxAnswerLength = 255;

// A value on the command line that its question would not take.
struct UsageError {
  std::string message;
};

// The answer the question would keep for `text` typed at it; throws
// UsageError naming the option and the text when the question would refuse
// it or ask again, when its reading would leave a character of it unused,
// or when it stands for a figure below 0.
AnswerText ReadAnswer(const AnswerOption& option, std::string_view text, FigureReading reading);
// Read as the option's question reads its figure.
AnswerText ReadAnswer(const AnswerOption& option, std::string_view text);

}  // namespace debtrix
