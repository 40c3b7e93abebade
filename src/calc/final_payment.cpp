#include "calc/final_payment.h"

#include <string>

#include "calc/result_page.h"
#include "core/final_payment.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr Question kTermQuestion{9,
                                 15,
                                 "Enter the term of the loan, in years:     ",
                                 AnswerKind::Line,
                                 false,
                                 RefusalRule::Numeric};
constexpr Question kRateQuestion{10,
                                 15,
                                 "Enter the annual interest rate:           ",
                                 AnswerKind::Line,
                                 false,
                                 RefusalRule::Numeric};
constexpr Question kPaymentQuestion{12,
                                    15,
                                    "Enter the amount of each regular payment:$",
                                    AnswerKind::Line,
                                    false,
                                    RefusalRule::Numeric};
constexpr Question kCountQuestion{14,
                                  15,
                                  "Enter the number of payments each year:   ",
                                  AnswerKind::Line,
                                  false,
                                  RefusalRule::Numeric};
constexpr Question kPrincipalQuestion{16,
                                      15,
                                      "Enter the amount of the loan principal:  $",
                                      AnswerKind::Line,
                                      false,
                                      RefusalRule::Numeric};

void WriteResultTexts(Session& session, const FinalPaymentCase& c, Real final_payment) {
  Screen& screen = session.screen;
  screen.SetForeground(7);
  screen.SetCursor(4, 49);
  screen.SetColour(15, 0);
  screen.WriteLine("Final Loan Payment");
  screen.SetColour(7, 0);
  screen.SetCursor(5, 40);
  screen.WriteLine("---------------------------------------");

  // Long enough to cover the working notice.
  screen.SetCursor(6, 42);
  screen.Write("The final loan payment on a ");
  screen.WriteLine(c.term_text);

  screen.SetCursor(7, 42);
  screen.Write("year loan of ");
  WriteWithTemplate(screen, "&", {std::string("$"), c.principal_text});
  screen.Write(" at ");
  screen.Write(c.rate_text);
  screen.WriteLine("%  ");

  screen.SetCursor(8, 42);
  screen.Write("interest will be ");
  screen.SetColour(15, 0);
  WriteWithTemplate(screen, "$$#,###.##", {final_payment});
  screen.EndLine();
}

}  // namespace

Route FinalPaymentPage(Session& session) {
  Screen& screen = session.screen;
  FinalPaymentCase c;

  QuestionWindow(session);
  screen.SetColour(0, 7);
  screen.SetCursor(7, 16);
  screen.WriteLine("Debtrix- Final Loan Payment Calculation");

  c.term_text = AskQuestion(session, kTermQuestion);
  c.rate_text = AskQuestion(session, kRateQuestion);
  screen.SetCursor(11, 15);
  screen.WriteLine("-----------------------------------------------------");
  c.payment_text = AskQuestion(session, kPaymentQuestion);
  c.payment = ParseAmountShorthand(c.payment_text);
  c.count_text = AskQuestion(session, kCountQuestion);
  c.principal_text = AskQuestion(session, kPrincipalQuestion);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.rate = Narrow(TextToNumber(c.rate_text));
  c.years = Narrow(TextToNumber(c.term_text));
  c.payments_a_year = Narrow(TextToNumber(c.count_text));

  ResultWindow(session);
  screen.SetColour(26, 0);
  screen.SetCursor(6, 49);
  screen.WriteLine("Working on Problem");
  // A long loan takes a moment: let the notice show while the periods run.
  session.platform.Present(screen);

  const Real final_payment = RunFinalPayment(c).final_payment;

  const ResultPage page =
      WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, final_payment); });
  WriteResultTexts(session, c, final_payment);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
