#include "calc/remaining_balance.h"

#include "calc/result_page.h"
#include "core/remaining_balance.h"
#include "entry/answers.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/long_real.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr Question kCountQuestion{9,
                                  15,
                                  "Enter the number of payments each year:   ",
                                  AnswerKind::Line,
                                  false,
                                  RefusalRule::NonZero};
constexpr Question kRateQuestion{10,
                                 15,
                                 "Enter the annual interest rate:           ",
                                 AnswerKind::Line,
                                 false,
                                 RefusalRule::NonZero};
constexpr Question kPaymentQuestion{12,
                                    15,
                                    "Enter the amount of each loan payment:   $",
                                    AnswerKind::Line,
                                    false,
                                    RefusalRule::NonZero};
constexpr Question kPrincipalQuestion{13,
                                      15,
                                      "Enter the amount of the loan principal:  $",
                                      AnswerKind::Line,
                                      false,
                                      RefusalRule::NonZero};
constexpr Question kThisYearQuestion{15,
                                     15,
                                     "Enter number of payments made this year:   ",
                                     AnswerKind::Line,
                                     false,
                                     RefusalRule::None};
constexpr Question kYearsQuestion{16,
                                  15,
                                  "For how many years have you made payments?:",
                                  AnswerKind::Line,
                                  false,
                                  RefusalRule::None};

void WriteResultTexts(Session& session, const RemainingBalanceCase& c,
                      const RemainingBalanceRun& run) {
  Screen& screen = session.screen;
  screen.SetCursor(4, 48);
  screen.SetColour(15, 0);
  screen.WriteLine("Remaining Loan Balance");
  screen.SetColour(7, 0);
  screen.SetCursor(5, 40);
  screen.WriteLine("---------------------------------------");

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

  QuestionWindow(session);
  screen.SetColour(0, 7);
  screen.SetCursor(7, 15);
  screen.WriteLine("Debtrix- Remaining Loan Balance");

  c.count_text = AskQuestion(session, kCountQuestion);
  c.rate_text = AskQuestion(session, kRateQuestion);
  screen.SetCursor(11, 15);
  screen.WriteLine("------------------------------------------------------");
  c.payment_text = AskQuestion(session, kPaymentQuestion);
  c.payment = ParseAmountShorthand(c.payment_text);
  c.principal_text = AskQuestion(session, kPrincipalQuestion);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.this_year_text = AskQuestion(session, kThisYearQuestion);
  c.years_text = AskQuestion(session, kYearsQuestion);

  c.years = Narrow(TextToNumber(c.years_text));
  c.rate = Narrow(TextToNumber(c.rate_text));
  c.payments_a_year = Narrow(TextToNumber(c.count_text));
  c.payments_this_year = Narrow(TextToNumber(c.this_year_text));

  const RemainingBalanceRun run = RunRemainingBalance(c);

  const ResultPage page = WindowedResultPage([&](Session& s) { WriteResultTexts(s, c, run); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
