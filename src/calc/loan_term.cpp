#include "calc/loan_term.h"

#include "calc/result_page.h"
#include "core/loan_term.h"
#include "entry/answers.h"
#include "errors/errors.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/long_real.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/error_trap.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr Question kPrincipalQuestion{9,
                                      15,
                                      "Enter the amount of the loan principal:  $",
                                      AnswerKind::Line,
                                      false,
                                      RefusalRule::NonZero};
constexpr Question kCountQuestion{11,
                                  15,
                                  "Enter number of payments made each year: ",
                                  AnswerKind::Line,
                                  false,
                                  RefusalRule::NonZero};
constexpr Question kPaymentQuestion{13,
                                    15,
                                    "Enter the amount of each regular payment:",
                                    AnswerKind::Line,
                                    false,
                                    RefusalRule::NonZero};
constexpr Question kRateQuestion{15,
                                 15,
                                 "Enter the annual interest rate:          ",
                                 AnswerKind::Line,
                                 false,
                                 RefusalRule::NonZero};

// A refused count of payments asks for the principal again as well.
void AskPrincipalAndCount(Session& session, LoanTermCase& c) {
  for (;;) {
    c.principal_text = AskQuestion(session, kPrincipalQuestion);
    c.count_text = AskLineAnswer(session, kCountQuestion.row, kCountQuestion.column,
                                 kCountQuestion.prompt, kCountQuestion.stay_on_line);
    try {
      ApplyRefusalRule(kCountQuestion.rule, c.count_text);
      return;
    } catch (const RaisedError& error) {
      if (error.number != ErrorNumber::DataEntryError) throw;
    }
    ErrorTrap(session, ErrorNumber::DataEntryError);
  }
}

// Asks the four questions and computes; a payment that cannot pay the first
// period's interest shows the trap's message and the page starts again.
LoanTermRun AskAndCompute(Session& session, LoanTermCase& c) {
  Screen& screen = session.screen;
  for (;;) {
    QuestionWindow(session);
    screen.SetColour(0, 7);
    screen.SetCursor(7, 15);
    screen.WriteLine("Debtrix- Calculate Loan Term");

    AskPrincipalAndCount(session, c);
    c.payment_text = AskQuestion(session, kPaymentQuestion);
    c.rate_text = AskQuestion(session, kRateQuestion);
    c.principal = ParseAmountShorthand(c.principal_text);
    c.payments_a_year = Narrow(TextToNumber(c.count_text));
    c.payment = ParseAmountShorthand(c.payment_text);
    c.rate = Narrow(TextToNumber(c.rate_text));

    try {
      return RunLoanTerm(c);
    } catch (const RaisedError& error) {
      if (error.number != ErrorNumber::InconsistentDataError) throw;
    }
    // Outside the handler: the trap waits for a key, which may end the run.
    ErrorTrap(session, ErrorNumber::InconsistentDataError);
  }
}

void WriteResultTexts(Session& session, const LoanTermCase& c, const LoanTermRun& run) {
  Screen& screen = session.screen;
  screen.SetCursor(4, 49);
  screen.SetColour(15, 0);
  screen.WriteLine("Calculate Loan Term");
  screen.SetColour(7, 0);
  screen.SetCursor(5, 40);
  screen.WriteLine("---------------------------------------");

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
