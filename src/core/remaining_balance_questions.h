// The questions of the remaining loan balance, in the order they are asked,
// and the one reading of their answers that the page and the command line
// share.
//
//   debtrix balance --per-year 12 --rate 10 --payment 877.57 --principal 100k
//                   --made-this-year 4 --years 3
//   the first four refuse any answer that reads as 0, "0" included; the
//   payments made this year and the years may be 0
#pragma once

#include "core/case_questions.h"
#include "core/remaining_balance.h"

namespace debtrix {

enum class RemainingBalanceQuestion { Count, Rate, Payment, Principal, ThisYear, Years };

inline constexpr QuestionTable<RemainingBalanceQuestion, 6> kRemainingBalanceQuestions{{{
    {.name = "per-year",
     .help = "number of payments each year",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Plain},
    {.name = "rate",
     .help = "annual interest rate, in percent",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Plain},
    {.name = "payment",
     .help = "amount of each loan payment (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Shorthand},
    {.name = "principal",
     .help = "amount of the loan principal (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::NonZero,
     .reading = FigureReading::Shorthand},
    {.name = "made-this-year",
     .help = "number of payments made this year",
     .form = AnswerForm::Line,
     .rule = RefusalRule::None,
     .reading = FigureReading::Plain},
    {.name = "years",
     .help = "years with payments made, the current one counted",
     .form = AnswerForm::Line,
     .rule = RefusalRule::None,
     .reading = FigureReading::Plain},
}}};

// Asks the questions in turn through `ask` (a key -> its accepted answer),
// reading the payment and the principal as soon as each is accepted; then
// the years, the rate, the payments a year and those made this year, read
// by `plain`.
template <NumberType Num, typename Ask, typename ReadPlain>
BasicRemainingBalanceCase<Num> AskRemainingBalanceCase(Ask&& ask, ReadPlain&& plain) {
  using enum RemainingBalanceQuestion;
  constexpr const auto& q = kRemainingBalanceQuestions;
  BasicRemainingBalanceCase<Num> c;
  c.count_text = ask(Count);
  c.rate_text = ask(Rate);
  c.payment_text = ask(Payment);
  c.payment = ReadFigure<Num>(q[Payment], c.payment_text, plain);
  c.principal_text = ask(Principal);
  c.principal = ReadFigure<Num>(q[Principal], c.principal_text, plain);
  c.this_year_text = ask(ThisYear);
  c.years_text = ask(Years);
  c.years = ReadFigure<Num>(q[Years], c.years_text, plain);
  c.rate = ReadFigure<Num>(q[Rate], c.rate_text, plain);
  c.payments_a_year = ReadFigure<Num>(q[Count], c.count_text, plain);
  c.payments_this_year = ReadFigure<Num>(q[ThisYear], c.this_year_text, plain);
  return c;
}

}  // namespace debtrix
