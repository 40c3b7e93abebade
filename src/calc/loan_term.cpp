#include "calc/loan_term.h"

#include "calc/page_questions.h"
#include "calc/result_page.h"
#include "core/loan_term.h"
#include "core/loan_term_questions.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real_math.h"
#include "ui/canvas.h"
#include "ui/error_resume.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// The cursor goes to the next row after each answer.
constexpr PageQuestions<LoanTermQuestion, 4> kQuestions{
    kLoanTermQuestions,
    {{
        {.row = 9, .column = 15, .prompt = "Enter the amount of the loan principal:  $"},
        {.row = 11, .column = 15, .prompt = "Enter number of payments made each year: "},
        {.row = 13, .column = 15, .prompt = "Enter the amount of each regular payment:"},
        {.row = 15, .column = 15, .prompt = "Enter the annual interest rate:          "},
    }}};

// The principal and the count of payments are asked as one step: a refused
// count asks for the principal again as well.
struct PrincipalAndCount {
  AnswerText principal;
  AnswerText count;
};

PrincipalAndCount AskPrincipalAndCount(Session& session) {
  using enum LoanTermQuestion;
  return ResumeAfter(session, Resume::AskAgain, [&] {
    PrincipalAndCount asked;
    asked.principal = AskQuestion(session, kQuestions[Principal]);
    asked.count = AskAnswer(session, kQuestions[Count]);
    ApplyRefusalRule(kQuestions[Count].rule, asked.count);
    return asked;
  });
}

// Asks the four questions and computes; a payment that cannot pay the first
// period's interest shows the trap's message and the page starts again.
LoanTermRun AskAndCompute(Session& session, LoanTermCase& c) {
  return ResumeAfter(session, Resume::RestartPage, [&] {
    TitledQuestionWindow(session, 15, "Debtrix- Calculate Loan Term");

    PrincipalAndCount first;
    c = AskLoanTermCase<Real>(
        [&](LoanTermQuestion key) {
          switch (key) {
            case LoanTermQuestion::Principal:
              first = AskPrincipalAndCount(session);
              return first.principal;
            case LoanTermQuestion::Count:  // asked with the principal, just before
              return first.count;
            default:
              return AskQuestion(session, kQuestions[key]);
          }
        },
        FigureOf<Real>);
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
