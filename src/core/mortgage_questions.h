// The questions of the mortgage (its summary and its schedule), in the order
// they are asked, and the one reading of their answers that the page and
// the command line share.
//
//   debtrix mortgage --principal 100000 --rate 12 --years 30
//   every figure goes through the amount shorthand ("100k", "1,5" is 15), read
//   once all three are answered; the rate may not read as 0
#pragma once

#include "core/case_questions.h"
#include "core/mortgage.h"

namespace debtrix {

enum class MortgageQuestion { Amount, Rate, Term };

inline constexpr QuestionTable<MortgageQuestion, 3> kMortgageQuestions{{{
    {.name = "principal",
     .help = "amount of the mortgage (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Shorthand},
    {.name = "rate",
     .help = "interest rate, in percent",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Shorthand},
    {.name = "years",
     .help = "term of the mortgage, in years",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Shorthand},
}}};

// ReadMortgageCase reads all three through the shorthand.
static_assert(AllRead(kMortgageQuestions, FigureReading::Shorthand));

// Asks the questions in turn through `ask` (a key -> its accepted answer),
// then reads the case. Raises what the shorthand raises.
template <NumberType Num, typename Ask>
BasicMortgageCase<Num> AskMortgageCase(Ask&& ask) {
  using enum MortgageQuestion;
  const AnswerText amount(ask(Amount));
  const AnswerText rate(ask(Rate));
  const AnswerText term(ask(Term));
  return ReadMortgageCase<Num>(amount, rate, term);
}

}  // namespace debtrix
