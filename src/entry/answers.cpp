#include "entry/answers.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "entry/line_editor.h"
#include "errors/error_trap.h"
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

// The single item of a typed line, or nothing when more than one item
// follows (a comma, or text after a closing quote).
std::optional<AnswerText> SingleItem(std::string_view line) {
  size_t at = SkipBlanks(line, 0);
  AnswerText item;
  if (at < line.size() && line[at] == '"') {
    const size_t close = line.find('"', at + 1);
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
  if (SkipBlanks(line, at) != line.size()) return std::nullopt;
  return item;
}

}  // namespace

AnswerText AskFieldAnswer(Session& session, int row, int column, std::string_view prompt,
                          bool stay_on_line) {
  Screen& screen = session.screen;
  screen.SetCursor(row, column);
  for (;;) {
    screen.Write(prompt);
    const std::string line = EditLine(session, stay_on_line);
    if (std::optional<AnswerText> item = SingleItem(line)) return *std::move(item);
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

void CheckNumericAnswer(std::string_view text) {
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
