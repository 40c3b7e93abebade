#include "calc/mortgage.h"

#include "calc/schedule.h"
#include "core/mortgage.h"
#include "entry/answers.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr Question kAmountQuestion{
    9, 15, "Enter the amount of the mortgage:  $", AnswerKind::Line, false, RefusalRule::Numeric};
constexpr Question kRateQuestion{
    11, 15, "Enter the interest rate:            ", AnswerKind::Line, false, RefusalRule::NonZero};
constexpr Question kTermQuestion{
    13, 15, "Enter the term of the mortgage:     ", AnswerKind::Line, false, RefusalRule::Numeric};

void WriteAt(Screen& screen, int row, int column, std::string_view text) {
  screen.SetCursor(row, column);
  screen.Write(text);
}

// The summary as far as the monthly payment; the answers echoed as typed.
void WritePaymentLines(Screen& screen, const MortgageCase& mortgage) {
  screen.SetColour(15, 0);
  WriteAt(screen, 4, 48, "Mortgage Amortization");
  screen.SetColour(7, 0);
  WriteAt(screen, 5, 40, "---------------------------------------");
  WriteAt(screen, 6, 42, "For a ");
  screen.Write(mortgage.term_text);
  screen.Write("  year mortgage of $");
  screen.Write(mortgage.amount_text);
  WriteAt(screen, 7, 42, "at ");
  screen.Write(mortgage.rate_text);
  screen.Write("%  interest.");
  WriteAt(screen, 8, 43, "The monthly payment is");
  screen.SetColour(15, 0);
  WriteWithTemplate(screen, "$$#,###,###.##", {mortgage.monthly_payment});
  screen.SetColour(7, 0);
}

void WriteInterestLine(Screen& screen, const MortgageCase& mortgage) {
  screen.SetColour(7, 0);
  WriteAt(screen, 10, 43, "Total interest paid is-");
  screen.SetColour(15, 0);
  WriteWithTemplate(screen, "$$,###,###.##", {mortgage.total_interest});
  screen.SetForeground(7);
}

}  // namespace

Route MortgagePage(Session& session) {
  Screen& screen = session.screen;
  QuestionWindow(session);
  screen.SetColour(0, 7);
  WriteAt(screen, 7, 15, "Debtrix- Mortgage Amortization Table");
  const AnswerText amount = AskQuestion(session, kAmountQuestion);
  const AnswerText rate = AskQuestion(session, kRateQuestion);
  const AnswerText term = AskQuestion(session, kTermQuestion);

  MortgageCase mortgage = ReadMortgageCase(amount, rate, term);
  screen.SetColour(7, 0);
  ResultWindow(session);
  ComputeMonthlyPayment(mortgage);
  WritePaymentLines(screen, mortgage);
  ComputeTotalInterest(mortgage);
  WriteInterestLine(screen, mortgage);

  return AmortizationSchedule(session, mortgage);
}

}  // namespace debtrix
