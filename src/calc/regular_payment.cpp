#include "calc/regular_payment.h"

#include <string>

#include "calc/page_questions.h"
#include "calc/result_page.h"
#include "core/regular_payment.h"
#include "core/regular_payment_questions.h"
#include "numfmt/plain_figure.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// Every answer keeps the cursor on its line.
constexpr PageQuestions<RegularPaymentQuestion, 4> kQuestions{
    kRegularPaymentQuestions,
    {{
        {.row = 9,
         .column = 15,
         .prompt = "Enter the term of the loan, in years:     ",
         .stay_on_line = true},
        {.row = 11,
         .column = 15,
         .prompt = "Enter the annual interest rate:           ",
         .stay_on_line = true},
        {.row = 13,
         .column = 15,
         .prompt = "Enter number of payments each year:       ",
         .stay_on_line = true},
        {.row = 15,
         .column = 15,
         .prompt = "Enter the amount of the loan principal:  $",
         .stay_on_line = true},
    }}};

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
  TitledQuestionWindow(session, 16, "Debtrix- Regular Loan Payments");
  ShowEnterBar(session);
  session.screen.SetColour(0, 7);

  const RegularPaymentCase c =
      AskRegularPaymentCase<Real>(PageAnswers(session, kQuestions), FigureOf<Real>);

  const Real payment = RegularPayment(c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, payment); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
