#include "calc/remaining_balance.h"

#include "calc/result_page.h"
#include "core/remaining_balance.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// Line answers; the cursor goes to the next row after each. The last two
// may be 0.
struct Questions {
  Question count, rate, payment, principal, this_year, years;
};
constexpr Questions kQuestions{
    .count = {.row = 9,
              .column = 15,
              .prompt = "Enter the number of payments each year:   ",
              .kind = AnswerKind::Line,
              .rule = RefusalRule::NonZero},
    .rate = {.row = 10,
             .column = 15,
             .prompt = "Enter the annual interest rate:           ",
             .kind = AnswerKind::Line,
             .rule = RefusalRule::NonZero},
    .payment = {.row = 12,
                .column = 15,
                .prompt = "Enter the amount of each loan payment:   $",
                .kind = AnswerKind::Line,
                .rule = RefusalRule::NonZero},
    .principal = {.row = 13,
                  .column = 15,
                  .prompt = "Enter the amount of the loan principal:  $",
                  .kind = AnswerKind::Line,
                  .rule = RefusalRule::NonZero},
    .this_year = {.row = 15,
                  .column = 15,
                  .prompt = "Enter number of payments made this year:   ",
                  .kind = AnswerKind::Line,
                  .rule = RefusalRule::None},
    .years = {.row = 16,
              .column = 15,
              .prompt = "For how many years have you made payments?:",
              .kind = AnswerKind::Line,
              .rule = RefusalRule::None},
};

void WriteResultTexts(Session& session, const RemainingBalanceCase& c,
                      const RemainingBalanceRun& run) {
  Screen& screen = session.screen;
  WriteResultTitle(screen, 48, "Remaining Loan Balance");

  screen.SetCursor(6, 43);
  screen.Write("After making ");
  screen.Write(PlainFigureText(run.payments_made));
  screen.WriteLine(" payments on a");

  // The rate is echoed as typed, without a percent sign.
  screen.SetCursor(7, 43);
  screen.Write("loan of ");
  screen.Write(c.principal_text);
  screen.Write(" at ");
  screen.Write(c.rate_text);
  screen.WriteLine(" interest");

  screen.SetCursor(8, 43);
  screen.WriteLine("the remaining loan balance is:");

  screen.SetCursor(10, 49);
  screen.SetColour(15, 0);
  WriteWithTemplate(screen, "$$#,###,###.##", {run.shown_balance});
  screen.EndLine();
}

}  // namespace

Route RemainingBalancePage(Session& session) {
  Screen& screen = session.screen;
  RemainingBalanceCase c;

  TitledQuestionWindow(session, 15, "Debtrix- Remaining Loan Balance");

  c.count_text = AskQuestion(session, kQuestions.count);
  c.rate_text = AskQuestion(session, kQuestions.rate);
  screen.SetCursor(11, 15);
  screen.WriteLine("------------------------------------------------------");
  c.payment_text = AskQuestion(session, kQuestions.payment);
  c.payment = ParseAmountShorthand(c.payment_text);
  c.principal_text = AskQuestion(session, kQuestions.principal);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.this_year_text = AskQuestion(session, kQuestions.this_year);
  c.years_text = AskQuestion(session, kQuestions.years);

  c.years = TextToFigure(c.years_text);
  c.rate = TextToFigure(c.rate_text);
  c.payments_a_year = TextToFigure(c.count_text);
  c.payments_this_year = TextToFigure(c.this_year_text);

  const RemainingBalanceRun run = RunRemainingBalance(c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, run); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
