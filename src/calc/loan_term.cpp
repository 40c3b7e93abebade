#include "calc/loan_term.h"

#include "calc/result_page.h"
#include "core/loan_term.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/error_resume.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// Line answers; the cursor goes to the next row after each. None may be 0.
struct Questions {
  Question principal, count, payment, rate;
};
constexpr Questions kQuestions{
    .principal = {.row = 9,
                  .column = 15,
                  .prompt = "Enter the amount of the loan principal:  $",
                  .kind = AnswerKind::Line,
                  .rule = RefusalRule::NonZero},
    .count = {.row = 11,
              .column = 15,
              .prompt = "Enter number of payments made each year: ",
              .kind = AnswerKind::Line,
              .rule = RefusalRule::NonZero},
    .payment = {.row = 13,
                .column = 15,
                .prompt = "Enter the amount of each regular payment:",
                .kind = AnswerKind::Line,
                .rule = RefusalRule::NonZero},
    .rate = {.row = 15,
             .column = 15,
             .prompt = "Enter the annual interest rate:          ",
             .kind = AnswerKind::Line,
             .rule = RefusalRule::NonZero},
};

// A refused count of payments asks for the principal again as well.
void AskPrincipalAndCount(Session& session, LoanTermCase& c) {
  ResumeAfter(session, Resume::AskAgain, [&] {
    c.principal_text = AskQuestion(session, kQuestions.principal);
    c.count_text = AskAnswer(session, kQuestions.count);
    ApplyRefusalRule(kQuestions.count.rule, c.count_text);
  });
}

// Asks the four questions and computes; a payment that cannot pay the first
// period's interest shows the trap's message and the page starts again.
LoanTermRun AskAndCompute(Session& session, LoanTermCase& c) {
  return ResumeAfter(session, Resume::RestartPage, [&] {
    TitledQuestionWindow(session, 15, "Debtrix- Calculate Loan Term");

    AskPrincipalAndCount(session, c);
    c.payment_text = AskQuestion(session, kQuestions.payment);
    c.rate_text = AskQuestion(session, kQuestions.rate);
    c.principal = ParseAmountShorthand(c.principal_text);
    c.payments_a_year = TextToFigure(c.count_text);
    c.payment = ParseAmountShorthand(c.payment_text);
    c.rate = TextToFigure(c.rate_text);
    return RunLoanTerm(c);
  });
}

void WriteResultTexts(Session& session, const LoanTermCase& c, const LoanTermRun& run) {
  Screen& screen = session.screen;
  WriteResultTitle(screen, 49, "Calculate Loan Term");

  screen.SetCursor(6, 42);
  screen.Write("For a loan of $");
  screen.Write(c.principal_text);
  screen.WriteLine(" at");

  screen.SetCursor(7, 42);
  screen.Write(c.rate_text);
  screen.Write("% interest with ");
  screen.Write(c.count_text);
  screen.WriteLine(" payments per");

  screen.SetCursor(8, 42);
  screen.Write("year, the number of $");
  screen.Write(c.payment_text);
  screen.WriteLine(" payments");

  // Raises OverflowError from 32767.5 payments on, rows 4 to 8 standing.
  const Real payment_count = Real(RoundToWhole(run.payment_count));
  screen.SetCursor(9, 42);
  screen.Write("necessary to pay the loan is ");
  screen.WriteLine(PlainFigureText(payment_count));

  screen.SetCursor(10, 42);
  screen.Write("or ");
  screen.SetColour(15, 0);
  WriteWithTemplate(screen, "##.#", {run.years});
  screen.SetColour(7, 0);
  screen.WriteLine(" years.");
}

}  // namespace

Route LoanTermPage(Session& session) {
  LoanTermCase c;
  const LoanTermRun run = AskAndCompute(session, c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, run); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
