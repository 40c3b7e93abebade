#include "calc/remaining_balance.h"

#include "calc/page_questions.h"
#include "calc/result_page.h"
#include "core/remaining_balance.h"
#include "core/remaining_balance_questions.h"
#include "numfmt/plain_figure.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// The cursor goes to the next row after each answer.
constexpr PageQuestions<RemainingBalanceQuestion, 6> kQuestions{
    kRemainingBalanceQuestions,
    {{
        {.row = 9, .column = 15, .prompt = "Enter the number of payments each year:   "},
        {.row = 10, .column = 15, .prompt = "Enter the annual interest rate:           "},
        {.row = 12, .column = 15, .prompt = "Enter the amount of each loan payment:   $"},
        {.row = 13, .column = 15, .prompt = "Enter the amount of the loan principal:  $"},
        {.row = 15, .column = 15, .prompt = "Enter number of payments made this year:   "},
        {.row = 16, .column = 15, .prompt = "For how many years have you made payments?:"},
    }}};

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
  TitledQuestionWindow(session, 15, "Debtrix- Remaining Loan Balance");

  // A rule parts the loan's terms from its amounts.
  const auto asked = PageAnswers(session, kQuestions);
  const RemainingBalanceCase c = AskRemainingBalanceCase<Real>(
      [&](RemainingBalanceQuestion key) {
        if (key == RemainingBalanceQuestion::Payment) {
          screen.SetCursor(11, 15);
          screen.WriteLine("------------------------------------------------------");
        }
        return asked(key);
      },
      FigureOf<Real>);

  const RemainingBalanceRun run = RunRemainingBalance(c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, run); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
