// A calculation's questions as its page asks them: the answer form and the
// refusal rule from the calculation's table (core/*_questions.h), the place
// and the prompt from the page.
//
//   constexpr PageQuestions<MortgageQuestion, 3> kQuestions{kMortgageQuestions, {{
//       {.row = 9, .column = 15, .prompt = "Enter the amount of the mortgage:  $"}, ...}}};
//   AskQuestion(session, kQuestions[MortgageQuestion::Amount])
//     -> a line answer at (9, 15), asked again while its rule refuses it
//   AskMortgageCase<Real>(PageAnswers(session, kQuestions))
//     -> the case, its questions asked in the table's order
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/case_questions.h"
#include "entry/answers.h"
#include "ui/session.h"

namespace debtrix {

// Where a question stands on its page and what it says there.
struct PromptPlace {
  int row = 0;
  int column = 0;
  std::string_view prompt;
  bool stay_on_line = false;  // the cursor stays after the answer, not on the next row
};

// The question as the page asks it.
constexpr Question PageQuestion(const CaseQuestion& question, const PromptPlace& place) {
  return {.row = place.row,
          .column = place.column,
          .prompt = place.prompt,
          .kind = question.form == AnswerForm::Field ? AnswerKind::Field : AnswerKind::Line,
          .stay_on_line = place.stay_on_line,
          .rule = question.rule};
}

// A page's places, one for each question of the table, in the table's order.
template <typename Key, size_t N>
struct PageQuestions {
  const QuestionTable<Key, N>& table;
  std::array<PromptPlace, N> places;

  constexpr Question operator[](Key key) const {
    return PageQuestion(table[key], places[table.Index(key)]);
  }
};

// The answers to a calculation's reader (core/*_questions.h), each asked at
// its place until its rule accepts it; `questions` outlives the reader.
template <typename Key, size_t N>
auto PageAnswers(Session& session, const PageQuestions<Key, N>& questions) {
  return [&session, &questions](Key key) { return AskQuestion(session, questions[key]); };
}

}  // namespace debtrix
