#include "calc/final_payment.h"

#include <string>

#include "calc/result_page.h"
#include "core/final_payment.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// Line answers; the cursor goes to the next row after each.
struct Questions {
  Question term, rate, payment, count, principal;
};
constexpr Questions kQuestions{
    .term = {.row = 9,
             .column = 15,
             .prompt = "Enter the term of the loan, in years:     ",
             .kind = AnswerKind::Line,
             .rule = RefusalRule::Numeric},
    .rate = {.row = 10,
             .column = 15,
             .prompt = "Enter the annual interest rate:           ",
             .kind = AnswerKind::Line,
             .rule = RefusalRule::Numeric},
    .payment = {.row = 12,
                .column = 15,
                .prompt = "Enter the amount of each regular payment:$",
                .kind = AnswerKind::Line,
                .rule = RefusalRule::Numeric},
    .count = {.row = 14,
              .column = 15,
              .prompt = "Enter the number of payments each year:   ",
              .kind = AnswerKind::Line,
              .rule = RefusalRule::Numeric},
    .principal = {.row = 16,
                  .column = 15,
                  .prompt = "Enter the amount of the loan principal:  $",
                  .kind = AnswerKind::Line,
                  .rule = RefusalRule::Numeric},
};

void WriteResultTexts(Session& session, const FinalPaymentCase& c, Real final_payment) {
  Screen& screen = session.screen;
  WriteResultTitle(screen, 49, "Final Loan Payment");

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

  TitledQuestionWindow(session, 16, "Debtrix- Final Loan Payment Calculation");

  c.term_text = AskQuestion(session, kQuestions.term);
  c.rate_text = AskQuestion(session, kQuestions.rate);
  screen.SetCursor(11, 15);
  screen.WriteLine("-----------------------------------------------------");
  c.payment_text = AskQuestion(session, kQuestions.payment);
  c.payment = ParseAmountShorthand(c.payment_text);
  c.count_text = AskQuestion(session, kQuestions.count);
  c.principal_text = AskQuestion(session, kQuestions.principal);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.rate = TextToFigure(c.rate_text);
  c.years = TextToFigure(c.term_text);
  c.payments_a_year = TextToFigure(c.count_text);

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
