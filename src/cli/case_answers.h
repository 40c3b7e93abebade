// A command-line case as the answers to its calculation's questions: the
// calculation's reader (core/*_questions.h) asks for each in turn, and gets
// the option's text read as its question reads an answer.
//
//   AskRegularPaymentCase<Real>(OptionAnswers(kRegularPaymentQuestions, texts),
//                               MemoNumber<Real>)
//     texts {"30", "10", "12", "100,000"} -> the case the page makes of those answers
//     texts {"30", "10", "1,5", ...}      -> throws UsageError (--per-year holds a second item)
#pragma once

#include <cstddef>
#include <string_view>

#include "cli/answer_option.h"
#include "cli/calculation.h"
#include "cli/reading_memo.h"
#include "core/case_questions.h"

namespace debtrix {

// `texts` in the table's order; the table and the texts outlive the reader.
template <typename Key, size_t N>
auto OptionAnswers(const QuestionTable<Key, N>& table, CaseTexts texts) {
  return [&table, texts](Key key) -> AnswerText {
    const CaseQuestion& question = table[key];
    const std::string_view text = texts[table.Index(key)];
    // Terms, rates and counts repeat from record to record of a loan tape;
    // amounts seldom do, and a memo that always misses costs more than it saves.
    if (question.reading == FigureReading::Plain) return MemoReadAnswer(question, text);
    return ReadAnswer(question, text);
  };
}

}  // namespace debtrix
