// Answer texts and the rules that accept or refuse them. Pure text work, so
// that every reader of an answer (a question on the screen, an option on the
// command line) keeps and refuses exactly the same texts.
//
//   FieldAnswerItem("  7.5  ")      -> "7.5"
//   FieldAnswerItem("\" 7.5 \"")    -> " 7.5 "
//   FieldAnswerItem("1,2")          -> nothing (a second item)
//   ApplyRefusalRule(Numeric, "abc") -> raises DataEntryError
//   ApplyRefusalRule(Numeric, "0")   -> accepted
//   ApplyRefusalRule(NonZero, "0")   -> raises DataEntryError
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace debtrix {

// The text typed in answer to a question: 0 to 255 code page 437 bytes, kept
// as typed.
using AnswerText = std::string;

// A field answer keeps only the first item of the line: blanks around it are
// dropped, a quoted item keeps its blanks. Nothing when a second item follows
// (a comma, or text after a closing quote).
std::optional<AnswerText> FieldAnswerItem(std::string_view line);

// Raise DataEntryError: when the plain numeric value is 0 and the text is not
// exactly "0"; and when the plain numeric value is 0, whatever the text.
void CheckNumericAnswer(std::string_view text);
void CheckNonZeroAnswer(std::string_view text);

enum class RefusalRule { None, Numeric, NonZero };

// Applies the rule alone (raises DataEntryError on refusal).
void ApplyRefusalRule(RefusalRule rule, std::string_view text);

}  // namespace debtrix
