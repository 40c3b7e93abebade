// The questions of the loan term, in the order they are asked, and the one
// reading of their answers that the page and the command line share.
//
//   debtrix term --principal 100000 --per-year 12 --payment 1028.61 --rate 12
//   every answer is a line answer refused when it reads as 0; the figures
//   are read once all four are answered
#pragma once

#include "core/case_questions.h"
#include "core/loan_term.h"

namespace debtrix {

enum class LoanTermQuestion { Principal, Count, Payment, Rate };

inline constexpr QuestionTable<LoanTermQuestion, 4> kLoanTermQuestions{{{
    {.name = "principal",
     .help = "amount of the loan principal (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Shorthand},
    {.name = "per-year",
     .help = "number of payments made each year",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Plain},
    {.name = "payment",
     .help = "amount of each regular payment (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Shorthand},
    {.name = "rate",
     .help = "annual interest rate, in percent",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Plain},
}}};

// Asks the questions in turn through `ask` (a key -> its accepted answer),
// then reads the principal, the payments a year, the payment and the rate;
// `plain` reads a plain figure.
template <NumberType Num, typename Ask, typename ReadPlain>
BasicLoanTermCase<Num> AskLoanTermCase(Ask&& ask, ReadPlain&& plain) {
  using enum LoanTermQuestion;
  constexpr const auto& q = kLoanTermQuestions;
  BasicLoanTermCase<Num> c;
  c.principal_text = ask(Principal);
  c.count_text = ask(Count);
  c.payment_text = ask(Payment);
  c.rate_text = ask(Rate);
  c.principal = ReadFigure<Num>(q[Principal], c.principal_text, plain);
  c.payments_a_year = ReadFigure<Num>(q[Count], c.count_text, plain);
  c.payment = ReadFigure<Num>(q[Payment], c.payment_text, plain);
  c.rate = ReadFigure<Num>(q[Rate], c.rate_text, plain);
  return c;
}

}  // namespace debtrix
