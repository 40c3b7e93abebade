// A calculation's questions as data: what every reader of an answer must
// agree on, whether it is the question on the page, the option on the
// command line or the column of a loan tape. The page adds its prompts and
// places; the command line its option syntax.
//
// Each calculation keeps one table beside its case (core/*_questions.h),
// indexed by its own enum of the questions in the order they are asked:
//
//   kMortgageQuestions[MortgageQuestion::Rate]
//     -> {.name = "rate", .form = Line, .rule = NonZero, .reading = Shorthand}
//   kMortgageQuestions.All()           -> principal, rate, years (asked in that order)
//   kMortgageQuestions.Keys()          -> Amount, Rate, Term
//
// A question's form says what is kept of a typed line (a field answer: its
// first item; a line answer: all of it), its rule what is refused, its
// reading how its figure is read from the kept text:
//
//   Field, Numeric, Plain:     " 7.5 " -> "7.5" -> 7.5    "1,5" -> asked again
//   Line, Numeric, Shorthand:  "2,000" -> "2,000" -> 2000  "abc" -> refused
//   Line, NonZero, Plain:      "0"     -> refused
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "numfmt/answer_text.h"
#include "numfmt/number_type.h"

namespace debtrix {

enum class AnswerForm { Field, Line };

// The plain numeric value of the text (narrowed once to a Real), or the
// amount shorthand's figure ("2k", "2,000").
enum class FigureReading { Plain, Shorthand };

struct CaseQuestion {
  std::string_view name;  // the long option without "--", also the loan tape's column
  std::string_view help;  // the option's line in --help
  AnswerForm form = AnswerForm::Line;
  RefusalRule rule = RefusalRule::None;
  FigureReading reading = FigureReading::Plain;
};

// A calculation's questions in the order they are asked, looked up by the
// calculation's enum of them (whose values are 0, 1, ... in that order).
template <typename Key, size_t N>
struct QuestionTable {
  std::array<CaseQuestion, N> questions;

  static constexpr size_t Index(Key key) { return static_cast<size_t>(key); }
  constexpr const CaseQuestion& operator[](Key key) const { return questions[Index(key)]; }
  constexpr std::span<const CaseQuestion> All() const { return questions; }
  static constexpr size_t size() { return N; }
  // The keys in the order they are asked.
  static constexpr std::array<Key, N> Keys() {
    std::array<Key, N> keys{};
    for (size_t i = 0; i < N; ++i) keys[i] = static_cast<Key>(i);
    return keys;
  }
};

// Whether every question of the table is read one way.
template <typename Key, size_t N>
constexpr bool AllRead(const QuestionTable<Key, N>& table, FigureReading reading) {
  for (const CaseQuestion& question : table.questions) {
    if (question.reading != reading) return false;
  }
  return true;
}

// The figure of an accepted answer, as its question reads it; `plain`
// reads a plain figure (FigureOf<Num>), or, given the question too, every
// figure (a reader that has seen the answers and keeps what it found).
template <NumberType Num, typename ReadPlain>
Num ReadFigure(const CaseQuestion& question, std::string_view text, ReadPlain&& plain) {
  if constexpr (std::is_invocable_r_v<Num, ReadPlain&, const CaseQuestion&, std::string_view>) {
    return plain(question, text);
  } else {
    if (question.reading == FigureReading::Shorthand) return ShorthandFigure<Num>(text);
    return plain(text);
  }
}

}  // namespace debtrix
