#include "entry/answers.h"

#include <optional>
#include <utility>

#include "entry/line_editor.h"
#include "errors/errors.h"
#include "ui/error_trap.h"

namespace debtrix {

AnswerText AskFieldAnswer(Session& session, int row, int column, std::string_view prompt,
                          bool stay_on_line) {
  Screen& screen = session.screen;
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

AnswerText AskQuestion(Session& session, const Question& question) {
  for (;;) {
    AnswerText answer = question.kind == AnswerKind::Field
                            ? AskFieldAnswer(session, question.row, question.column,
                                             question.prompt, question.stay_on_line)
                            : AskLineAnswer(session, question.row, question.column, question.prompt,
                                            question.stay_on_line);
    try {
      ApplyRefusalRule(question.rule, answer);
      return answer;
    } catch (const RaisedError& error) {
      if (error.number != ErrorNumber::DataEntryError) throw;
    }
    // Refused: the trap shows its message and waits; then the same question
    // is asked again over what the screen still shows.
    ErrorTrap(session, ErrorNumber::DataEntryError);
  }
}

}  // namespace debtrix
