#include "calc/final_payment.h"

#include <string>

#include "calc/page_questions.h"
#include "calc/result_page.h"
#include "core/final_payment.h"
#include "core/final_payment_questions.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// The cursor goes to the next row after each answer.
constexpr PageQuestions<FinalPaymentQuestion, 5> kQuestions{
    kFinalPaymentQuestions,
    {{
        {.row = 9, .column = 15, .prompt = "Enter the term of the loan, in years:     "},
        {.row = 10, .column = 15, .prompt = "Enter the annual interest rate:           "},
        {.row = 12, .column = 15, .prompt = "Enter the amount of each regular payment:$"},
        {.row = 14, .column = 15, .prompt = "Enter the number of payments each year:   "},
        {.row = 16, .column = 15, .prompt = "Enter the amount of the loan principal:  $"},
    }}};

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
  TitledQuestionWindow(session, 16, "Debtrix- Final Loan Payment Calculation");

  // A rule parts the loan's terms from its amounts.
  const auto asked = PageAnswers(session, kQuestions);
  const FinalPaymentCase c = AskFinalPaymentCase<Real>(
      [&](FinalPaymentQuestion key) {
        if (key == FinalPaymentQuestion::Payment) {
          screen.SetCursor(11, 15);
          screen.WriteLine("-----------------------------------------------------");
        }
        return asked(key);
      },
      FigureOf<Real>);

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
