#include "calc/mortgage.h"

#include "calc/page_questions.h"
#include "calc/result_page.h"
#include "calc/schedule.h"
#include "core/mortgage.h"
#include "core/mortgage_questions.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

// The cursor goes to the next row after each answer.
constexpr PageQuestions<MortgageQuestion, 3> kQuestions{
    kMortgageQuestions,
    {{
        {.row = 9, .column = 15, .prompt = "Enter the amount of the mortgage:  $"},
        {.row = 11, .column = 15, .prompt = "Enter the interest rate:            "},
        {.row = 13, .column = 15, .prompt = "Enter the term of the mortgage:     "},
    }}};

void WriteAt(Screen& screen, int row, int column, std::string_view text) {
  screen.SetCursor(row, column);
  screen.Write(text);
}

// The summary as far as the monthly payment; the answers echoed as typed.
void WritePaymentLines(Screen& screen, const MortgageCase& mortgage) {
  WriteResultTitle(screen, 48, "Mortgage Amortization");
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
  TitledQuestionWindow(session, 15, "Debtrix- Mortgage Amortization Table");
  MortgageCase mortgage = AskMortgageCase<Real>(PageAnswers(session, kQuestions));
  screen.SetColour(7, 0);
  ResultWindow(session);
  ComputeMonthlyPayment(mortgage);
  WritePaymentLines(screen, mortgage);
  ComputeTotalInterest(mortgage);
  WriteInterestLine(screen, mortgage);

  return AmortizationSchedule(session, mortgage);
}

}  // namespace debtrix
