#include "calc/regular_payment.h"

#include <string>

#include "calc/result_page.h"
#include "core/regular_payment.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// Field answers that keep the cursor on their line, each checked as numeric.
struct Questions {
  Question term, rate, count, principal;
};
constexpr Questions kQuestions{
    .term = {.row = 9,
             .column = 15,
             .prompt = "Enter the term of the loan, in years:     ",
             .kind = AnswerKind::Field,
             .stay_on_line = true,
             .rule = RefusalRule::Numeric},
    .rate = {.row = 11,
             .column = 15,
             .prompt = "Enter the annual interest rate:           ",
             .kind = AnswerKind::Field,
             .stay_on_line = true,
             .rule = RefusalRule::Numeric},
    .count = {.row = 13,
              .column = 15,
              .prompt = "Enter number of payments each year:       ",
              .kind = AnswerKind::Field,
              .stay_on_line = true,
              .rule = RefusalRule::Numeric},
    // The principal is a line answer: its commas are part of the amount.
    .principal = {.row = 15,
                  .column = 15,
                  .prompt = "Enter the amount of the loan principal:  $",
                  .kind = AnswerKind::Line,
                  .stay_on_line = true,
                  .rule = RefusalRule::Numeric},
};

void WriteResultTexts(Session& session, const RegularPaymentCase& c, Real payment) {
  Screen& screen = session.screen;
  WriteResultTitle(screen, 49, "Regular Loan Payments");

  screen.SetCursor(6, 42);
  screen.Write("Regular payments of");
  screen.SetColour(15, 0);
  WriteWithTemplate(screen, "$$##,###.##", {payment});
  screen.SetColour(7, 0);

  screen.SetCursor(7, 42);
  screen.Write("made ");
  screen.Write(PlainFigureText(c.payments_a_year));
  screen.WriteLine(" times a year are required");

  screen.SetCursor(8, 42);
  screen.Write("to satisfy a loan of ");
  screen.SetColour(15, 0);
  screen.Write("$");
  screen.WriteLine(PlainFigureText(c.principal));
  screen.SetColour(7, 0);

  screen.SetCursor(9, 42);
  screen.Write("for a ");
  screen.Write(PlainFigureText(c.years));
  screen.Write(" year period at ");
  screen.Write(c.rate_text);
  screen.WriteLine("%");
}

}  // namespace

Route RegularPaymentPage(Session& session) {
  Screen& screen = session.screen;
  RegularPaymentCase c;

  TitledQuestionWindow(session, 16, "Debtrix- Regular Loan Payments");
  ShowEnterBar(session);
  screen.SetColour(0, 7);

  c.term_text = AskQuestion(session, kQuestions.term);
  c.rate_text = AskQuestion(session, kQuestions.rate);
  c.count_text = AskQuestion(session, kQuestions.count);
  c.principal_text = AskQuestion(session, kQuestions.principal);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.rate = TextToFigure(c.rate_text);
  c.years = TextToFigure(c.term_text);
  c.payments_a_year = TextToFigure(c.count_text);

  const Real payment = RegularPayment(c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, payment); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
