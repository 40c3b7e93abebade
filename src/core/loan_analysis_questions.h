// The questions of the loan analysis, in the order they are asked, and the
// one reading of their answers that the page and the command line share.
//
//   debtrix analysis --principal 100000 --count 360 --rate 12   (the payment solved)
//   nothing is refused: an empty answer marks the figure to be solved; every
//   answer goes through the amount shorthand as soon as it is given
#pragma once

#include "core/case_questions.h"
#include "core/loan_analysis_case.h"

namespace debtrix {

inline constexpr QuestionTable<LoanAnalysisAnswer, 4> kLoanAnalysisQuestions{{{
    {.name = "principal",
     .help = "amount of the loan principal (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::None,
     .reading = FigureReading::Shorthand},
    {.name = "payment",
     .help = "the monthly payment (2k, 2,000)",
     .form = AnswerForm::Line,
     .rule = RefusalRule::None,
     .reading = FigureReading::Shorthand},
    {.name = "count",
     .help = "how many payments are to be made",
     .form = AnswerForm::Line,
     .rule = RefusalRule::None,
     .reading = FigureReading::Shorthand},
    {.name = "rate",
     .help = "interest rate of the loan, in percent",
     .form = AnswerForm::Line,
     .rule = RefusalRule::None,
     .reading = FigureReading::Shorthand},
}}};

// TakeLoanAnalysisAnswer reads every answer through the shorthand.
static_assert(AllRead(kLoanAnalysisQuestions, FigureReading::Shorthand));

// Asks the questions in turn through `ask` (a key -> its answer), taking
// each into the case as soon as it is given; the missing factor is not yet
// chosen.
template <NumberType Num, typename Ask>
BasicLoanAnalysisCase<Num> AskLoanAnalysisCase(Ask&& ask) {
  BasicLoanAnalysisCase<Num> loan;
  for (const LoanAnalysisAnswer key : kLoanAnalysisQuestions.Keys()) {
    TakeLoanAnalysisAnswer(loan, key, ask(key));
  }
  return loan;
}

}  // namespace debtrix
