#include "calc/regular_payment.h"

#include <string>

#include "calc/result_page.h"
#include "core/regular_payment.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/long_real.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr Question kTermQuestion{9,
                                 15,
                                 "Enter the term of the loan, in years:     ",
                                 AnswerKind::Field,
                                 true,
                                 RefusalRule::Numeric};
constexpr Question kRateQuestion{11,
                                 15,
                                 "Enter the annual interest rate:           ",
                                 AnswerKind::Field,
                                 true,
                                 RefusalRule::Numeric};
constexpr Question kCountQuestion{13,
                                  15,
                                  "Enter number of payments each year:       ",
                                  AnswerKind::Field,
                                  true,
                                  RefusalRule::Numeric};
constexpr Question kPrincipalQuestion{15,
                                      15,
                                      "Enter the amount of the loan principal:  $",
                                      AnswerKind::Line,
                                      true,
                                      RefusalRule::Numeric};

void WriteResultTexts(Session& session, const RegularPaymentCase& c, Real payment) {
  Screen& screen = session.screen;
  screen.SetCursor(4, 49);
  screen.SetColour(15, 0);
  screen.WriteLine("Regular Loan Payments");
  screen.SetColour(7, 0);
  screen.SetCursor(5, 40);
  screen.WriteLine("---------------------------------------");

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

  QuestionWindow(session);
  screen.SetColour(0, 7);
  ShowEnterBar(session);
  screen.SetColour(0, 7);
  screen.SetCursor(7, 16);
  screen.WriteLine("Debtrix- Regular Loan Payments");

  c.term_text = AskQuestion(session, kTermQuestion);
  c.rate_text = AskQuestion(session, kRateQuestion);
  c.count_text = AskQuestion(session, kCountQuestion);
  c.principal_text = AskQuestion(session, kPrincipalQuestion);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.rate = Narrow(TextToNumber(c.rate_text));
  c.years = Narrow(TextToNumber(c.term_text));
  c.payments_a_year = Narrow(TextToNumber(c.count_text));

  const Real payment = RegularPayment(c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, payment); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
