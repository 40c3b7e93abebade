// The questions of regular loan payments, in the order they are asked, and
// the one reading of their answers that the page and the command line share.
//
//   debtrix payment --years 30 --rate 10 --per-year 12 --principal 100000
//   term, rate and payments a year are field answers ("1,5" is asked again);
//   the principal is a line answer, so that "2,000" reaches the shorthand whole
#pragma once

#include "core/case_questions.h"
#include "core/regular_payment.h"

namespace debtrix {

enum class RegularPaymentQuestion { Term, Rate, Count, Principal };

inline constexpr QuestionTable<RegularPaymentQuestion, 4> kRegularPaymentQuestions{{{
    {.name = "years",
     .help = "term of the loan, in years",
     .form = AnswerForm::Field,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Plain},
    {.name = "rate",
     .help = "annual interest rate, in percent",
     .form = AnswerForm::Field,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Plain},
    {.name = "per-year",
     .help = "number of payments each year",
     .form = AnswerForm::Field,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Plain},
    {.name = "principal",
     .help = "amount of the loan principal (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Shorthand},
}}};

// Asks the questions in turn through `ask` (a key -> its accepted answer),
// then reads the figures: the principal, the rate, the years, the payments
// a year; `plain` reads a plain figure.
template <NumberType Num, typename Ask, typename ReadPlain>
BasicRegularPaymentCase<Num> AskRegularPaymentCase(Ask&& ask, ReadPlain&& plain) {
  using enum RegularPaymentQuestion;
  constexpr const auto& q = kRegularPaymentQuestions;
  BasicRegularPaymentCase<Num> c;
  c.term_text = ask(Term);
  c.rate_text = ask(Rate);
  c.count_text = ask(Count);
  c.principal_text = ask(Principal);
  c.principal = ReadFigure<Num>(q[Principal], c.principal_text, plain);
  c.rate = ReadFigure<Num>(q[Rate], c.rate_text, plain);
  c.years = ReadFigure<Num>(q[Term], c.term_text, plain);
  c.payments_a_year = ReadFigure<Num>(q[Count], c.count_text, plain);
  return c;
}

}  // namespace debtrix
