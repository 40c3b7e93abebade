// Asking for a figure: a prompt at a screen position, the line editor, and
// the refusal rules.
#pragma once

#include <string>
#include <string_view>

#include "numfmt/answer_text.h"
#include "ui/session.h"

namespace debtrix {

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

enum class AnswerKind { Field, Line };

struct Question {
  int row = 0;
  int column = 0;
  std::string_view prompt;
  AnswerKind kind = AnswerKind::Line;
  bool stay_on_line = false;
  RefusalRule rule = RefusalRule::None;
};

// Asks the question once, as its kind says; the rule is not applied.
AnswerText AskAnswer(Session& session, const Question& question);

// Asks the question until its refusal rule accepts the answer. A refusal
// goes through the error trap (its message, the wait for Enter,
// ShowEnterBar) and the question is asked again at its place, in the colour
// the trap leaves. Any other error passes on to the caller.
AnswerText AskQuestion(Session& session, const Question& question);

}  // namespace debtrix
