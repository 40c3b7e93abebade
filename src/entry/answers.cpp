/*
 * Asks for a figure at a screen position and returns the typed text. AskQuestion wraps AskAnswer,
 * which picks the field or the line form, and both forms read through EditLine. Two kinds of
 * repeat nest here: the field form loops by itself until the line yields one item, while a refused
 * answer leaves through the error trap and starts the whole question over.
 */
#include "entry/answers.h"

#include <optional>
#include <utility>

#include "entry/line_editor.h"
#include "ui/error_resume.h"

namespace debtrix {

AnswerText AskFieldAnswer(Session& session, int row, int column, std::string_view prompt,
                          bool stay_on_line) {
  Screen& screen = session.screen;
  // Set once, outside the loop, so a repeated prompt appears where EndLine left the cursor.
  screen.SetCursor(row, column);
  for (;;) {
    screen.Write(prompt);
    const std::string line = EditLine(session, stay_on_line);
    if (std::optional<AnswerText> item = FieldAnswerItem(line)) return *std::move(item);
    screen.Write("?Redo from start");
    screen.EndLine();
  }
}

AnswerText AskLineAnswer(Session& session, int row, int column, std::string_view prompt,
                         bool stay_on_line) {
  session.screen.SetCursor(row, column);
  session.screen.Write(prompt);
  return EditLine(session, stay_on_line);
}

AnswerText AskAnswer(Session& session, const Question& question) {
  return question.kind == AnswerKind::Field ? AskFieldAnswer(session, question.row, question.column,
                                                             question.prompt, question.stay_on_line)
                                            : AskLineAnswer(session, question.row, question.column,
                                                            question.prompt, question.stay_on_line);
}

// A refusal: the trap shows its message and waits; then the same question is
// asked again over what the screen still shows.
AnswerText AskQuestion(Session& session, const Question& question) {
  return ResumeAfter(session, Resume::AskAgain, [&] {
    AnswerText answer = AskAnswer(session, question);
    // Applied inside the callback so that a refusal is raised where ResumeAfter can catch it.
    ApplyRefusalRule(question.rule, answer);
    return answer;
  });
}

}  // namespace debtrix
