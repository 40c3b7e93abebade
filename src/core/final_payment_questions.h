// The questions of the last loan payment, in the order they are asked, and
// the one reading of their answers that the page and the command line share.
//
//   debtrix last-payment --years 3 --rate 9 --payment 480.09 --per-year 4 --principal 5000
//   every answer is a line answer refused when it reads as 0 (but "0" itself);
//   an amount is read as soon as it is accepted, so "1E38K" as the payment
//   overflows before the number of payments is asked
#pragma once

#include "core/case_questions.h"
#include "core/final_payment.h"

namespace debtrix {

enum class FinalPaymentQuestion { Term, Rate, Payment, Count, Principal };

inline constexpr QuestionTable<FinalPaymentQuestion, 5> kFinalPaymentQuestions{{{
    {.name = "years",
     .help = "term of the loan, in years",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Plain},
    {.name = "rate",
     .help = "annual interest rate, in percent",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Plain},
    {.name = "payment",
     .help = "amount of each regular payment (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Shorthand},
    {.name = "per-year",
     .help = "number of payments each year",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Plain},
    {.name = "principal",
     .help = "amount of the loan principal (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::Numeric,
     .reading = FigureReading::Shorthand},
}}};

// Asks the questions in turn through `ask` (a key -> its accepted answer),
// reading the payment and the principal as soon as each is accepted; then
// the rate, the years and the payments a year, read by `plain`.
template <NumberType Num, typename Ask, typename ReadPlain>
BasicFinalPaymentCase<Num> AskFinalPaymentCase(Ask&& ask, ReadPlain&& plain) {
  using enum FinalPaymentQuestion;
  constexpr const auto& q = kFinalPaymentQuestions;
  BasicFinalPaymentCase<Num> c;
  c.term_text = ask(Term);
  c.rate_text = ask(Rate);
  c.payment_text = ask(Payment);
  c.payment = ReadFigure<Num>(q[Payment], c.payment_text, plain);
  c.count_text = ask(Count);
  c.principal_text = ask(Principal);
  c.principal = ReadFigure<Num>(q[Principal], c.principal_text, plain);
  c.rate = ReadFigure<Num>(q[Rate], c.rate_text, plain);
  c.years = ReadFigure<Num>(q[Term], c.term_text, plain);
  c.payments_a_year = ReadFigure<Num>(q[Count], c.count_text, plain);
  return c;
}

}  // namespace debtrix
