#include "calc/loan_analysis.h"

#include <array>
#include <string_view>

#include "calc/result_page.h"
#include "core/loan_analysis_case.h"
#include "core/loan_analysis_solve.h"
#include "entry/answers.h"
#include "errors/errors.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/error_trap.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr std::string_view kMoneyTemplate = "$$######,.##";
constexpr std::string_view kRateTemplate = "######,.##_ _%";
constexpr std::string_view kRule = "---------------------------------------";  // 39

struct PageText {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<PageText, 5> kQuestionTexts = {{
    {7, 15, "Debtrix- Loan Analysis, Missing Factors"},
    {9, 16, "Please enter the data requested. You may omit one"},
    {10, 15, "of the items below by just pressing ENTER in response"},
    {11, 15, "to the question. You may also enter all data."},
    {12, 15, "------------------------------------------------------"},
}};

// Every prompt is 40 characters, so typing starts in column 55. An empty
// answer marks the figure to be solved, so nothing is refused.
struct LoanQuestion {
  Question question;
  LoanAnalysisAnswer answer;
};
constexpr LoanQuestion Ask(int row, std::string_view prompt, LoanAnalysisAnswer answer) {
  return {Question{row, 15, prompt, AnswerKind::Line, false, RefusalRule::None}, answer};
}
constexpr std::array<LoanQuestion, 4> kQuestions = {{
    Ask(13, "Enter the amount of the loan principal:$", LoanAnalysisAnswer::Principal),
    Ask(14, "Enter the monthly payment:             $", LoanAnalysisAnswer::Payment),
    Ask(15, "Enter how many payments are to be made: ", LoanAnalysisAnswer::PaymentCount),
    Ask(16, "Enter the interest rate of the loan:    ", LoanAnalysisAnswer::Rate),
}};

LoanAnalysisCase AskLoanAnalysisQuestions(Session& session) {
  QuestionWindow(session);
  Screen& screen = session.screen;
  screen.SetColour(0, 7);
  for (const PageText& line : kQuestionTexts) {
    screen.SetCursor(line.row, line.column);
    screen.WriteLine(line.text);
  }

  // Each answer is read as soon as it is typed, so an overflowing answer
  // stops the page before the next question.
  LoanAnalysisCase loan;
  for (const LoanQuestion& ask : kQuestions) {
    TakeLoanAnalysisAnswer(loan, ask.answer, AskQuestion(session, ask.question));
  }
  return loan;
}

void WriteMoneyLine(Screen& screen, int row, std::string_view label, Real figure) {
  screen.SetCursor(row, 43);
  screen.Write(label);
  WriteWithTemplate(screen, kMoneyTemplate, {figure});
  screen.EndLine();
}

// The page's texts; each figure is formed where it is written, so an error
// in one leaves the lines above it on the screen.
void LoanAnalysisResultPage(Session& session, const LoanAnalysisCase& loan) {
  Screen& screen = session.screen;
  screen.SetColour(15, 0);
  screen.SetCursor(4, 46);
  screen.WriteLine("Loan Analysis, Missing Factors");
  screen.SetColour(7, 0);
  screen.SetCursor(5, 40);
  screen.WriteLine(kRule);
  WriteMoneyLine(screen, 6, "Loan principal:       ", loan.principal);
  WriteMoneyLine(screen, 7, "Monthly payments:     ", loan.payment);

  screen.SetCursor(8, 43);
  screen.Write("Number of payments:         ");
  WriteBareFigure(screen, static_cast<int>(RoundToWhole(loan.payment_count)));
  screen.EndLine();

  // The rate as its text reads, in LongReal: a typed 8.125 shows as 8.13.
  screen.SetCursor(9, 43);
  screen.Write("Interest rate:          ");
  WriteWithTemplate(screen, kRateTemplate, {TextToNumber(loan.rate_text)});
  screen.EndLine();

  screen.SetCursor(10, 40);
  screen.WriteLine(kRule);
  WriteMoneyLine(screen, 11, "Total amount paid:    ", TotalPaid(loan));
  WriteMoneyLine(screen, 12, "Total interest paid:  ", TotalInterest(loan));
}

}  // namespace

Route LoanAnalysisPage(Session& session) {
  LoanAnalysisCase loan;
  // Too many omissions, or data that cannot make a loan, start the page
  // again after the trap's message; every other error goes to the run loop.
  for (;;) {
    try {
      loan = AskLoanAnalysisQuestions(session);
      loan.missing = SelectMissingFactor(loan);
      SolveMissingFactor(loan);
      break;
    } catch (const RaisedError& error) {
      if (error.number != ErrorNumber::MoreThanOneVariableError &&
          error.number != ErrorNumber::InconsistentDataError) {
        throw;
      }
      ErrorTrap(session, error.number);
    }
  }

  const ResultPage page =
      WindowedResultPage([&loan](Session& s) { LoanAnalysisResultPage(s, loan); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
