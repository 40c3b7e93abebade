#include "calc/loan_analysis.h"

#include <array>
#include <string_view>

#include "calc/page_questions.h"
#include "calc/result_page.h"
#include "core/loan_analysis_case.h"
#include "core/loan_analysis_questions.h"
#include "core/loan_analysis_solve.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/error_resume.h"
#include "ui/figure_output.h"

namespace debtrix {
namespace {

constexpr std::string_view kMoneyTemplate = "$$######,.##";
constexpr std::string_view kRateTemplate = "######,.##_ _%";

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

// Every prompt is 40 characters, so typing starts in column 55.
constexpr PageQuestions<LoanAnalysisAnswer, 4> kQuestions{
    kLoanAnalysisQuestions,
    {{
        {.row = 13, .column = 15, .prompt = "Enter the amount of the loan principal:$"},
        {.row = 14, .column = 15, .prompt = "Enter the monthly payment:             $"},
        {.row = 15, .column = 15, .prompt = "Enter how many payments are to be made: "},
        {.row = 16, .column = 15, .prompt = "Enter the interest rate of the loan:    "},
    }}};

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
  return AskLoanAnalysisCase<Real>(PageAnswers(session, kQuestions));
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
  WriteResultTitle(screen, 46, "Loan Analysis, Missing Factors");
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

  WriteResultRule(screen, 10);
  WriteMoneyLine(screen, 11, "Total amount paid:    ", TotalPaid(loan));
  WriteMoneyLine(screen, 12, "Total interest paid:  ", TotalInterest(loan));
}

}  // namespace

Route LoanAnalysisPage(Session& session) {
  // Too many omissions, or data that cannot make a loan, start the page
  // again after the trap's message; every other error goes to the run loop.
  const LoanAnalysisCase loan = ResumeAfter(session, Resume::RestartPage, [&] {
    LoanAnalysisCase asked = AskLoanAnalysisQuestions(session);
    asked.missing = SelectMissingFactor(asked);
    SolveMissingFactor(asked);
    return asked;
  });

  const ResultPage page =
      WindowedResultPage([&loan](Session& s) { LoanAnalysisResultPage(s, loan); });
  page.draw_full(session);
  return ResultPageEnding(session, page);
}

}  // namespace debtrix
