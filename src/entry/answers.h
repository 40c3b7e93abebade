// Asking for a figure: a prompt at a screen position, the line editor, and
// the refusal rules.
#pragma once

#include <string>
#include <string_view>

#include "ui/session.h"

namespace debtrix {

// The text typed in answer to a question: 0 to 255 code page 437 bytes, kept
// as typed.
using AnswerText = std::string;

// Both place the cursor at (row, column), write the prompt exactly as given
// (no "? " is added), run the line editor and return the answer. With
// stay_on_line the cursor stays right after the answer; otherwise it moves to
// column 1 of the next row.
//
// A field answer keeps only the first item of the line ("  7.5  " -> "7.5",
// "\" 7.5 \"" -> " 7.5 "); a second item writes "?Redo from start" and asks
// again at column 1 of the following row.
AnswerText AskFieldAnswer(Session& session, int row, int column, std::string_view prompt,
                          bool stay_on_line);
// A line answer is the whole typed line, exactly as typed.
AnswerText AskLineAnswer(Session& session, int row, int column, std::string_view prompt,
                         bool stay_on_line);

// Raise DataEntryError: when the plain numeric value is 0 and the text is not
// exactly "0"; and when the plain numeric value is 0, whatever the text.
void CheckNumericAnswer(std::string_view text);
void CheckNonZeroAnswer(std::string_view text);

enum class AnswerKind { Field, Line };
enum class RefusalRule { None, Numeric, NonZero };

struct Question {
  int row = 0;
  int column = 0;
  std::string_view prompt;
  AnswerKind kind = AnswerKind::Line;
  bool stay_on_line = false;
  RefusalRule rule = RefusalRule::None;
};

// Asks the question until its refusal rule accepts the answer. A refusal
// goes through the error trap (its message, the wait for Enter,
// ShowEnterBar) and the question is asked again at its place, in the colour
// the trap leaves. Any other error passes on to the caller.
AnswerText AskQuestion(Session& session, const Question& question);

// Applies the rule alone (raises DataEntryError on refusal).
void ApplyRefusalRule(RefusalRule rule, std::string_view text);

}  // namespace debtrix
