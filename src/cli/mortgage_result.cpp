// The mortgage summary: the monthly payment, then the total interest, as
// the page computes and writes them.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/mortgage_answers.h"
#include "cli/page_rows.h"
#include "core/mortgage.h"

namespace debtrix {

namespace {

template <NumberType Num>
BasicMortgageCase<Num> ReadAnswers(CaseTexts texts, FigureReading rate_reading) {
  static const auto options = FindCalculation("mortgage")->options;
  const AnswerText amount = ReadAnswer(options[0], texts[0], FigureReading::Shorthand);
  const AnswerText rate = ReadAnswer(options[1], texts[1], rate_reading);
  const AnswerText term = ReadAnswer(options[2], texts[2], FigureReading::Shorthand);
  return ReadMortgageCase<Num>(amount, rate, term);
}

}  // namespace

template <NumberType Num>
BasicMortgageCase<Num> ReadMortgageAnswers(CaseTexts texts) {
  return ReadAnswers<Num>(texts, FigureReading::Shorthand);
}

template <NumberType Num>
BasicMortgageCase<Num> ReadScheduleAnswers(CaseTexts texts) {
  return ReadAnswers<Num>(texts, FigureReading::Plain);
}

template <NumberType Num>
void ComputeMortgage(CaseTexts texts, Result& result) {
  BasicMortgageCase<Num> mortgage = ReadMortgageAnswers<Num>(texts);
  ComputeMonthlyPayment(mortgage);

  const std::string_view payment =
      PictureFigure(result, "monthly_payment", "$$#,###,###.##", mortgage.monthly_payment);
  ComputeTotalInterest(mortgage);
  const std::string_view interest =
      PictureFigure(result, "total_interest", "$$,###,###.##", mortgage.total_interest);
  if (!result.with_rows) return;

  std::string row;
  result.AddRow("Mortgage Amortization");
  result.AddRow(kResultRule);
  result.AddRow(
      Join(row, {"For a ", mortgage.term_text, "  year mortgage of $", mortgage.amount_text}));
  result.AddRow(Join(row, {"at ", mortgage.rate_text, "%  interest."}));
  result.AddRow(Join(row, {"The monthly payment is", payment}));
  result.AddRow(Join(row, {"Total interest paid is-", interest}));
}

template BasicMortgageCase<Real> ReadMortgageAnswers(CaseTexts);
template BasicMortgageCase<LongReal> ReadMortgageAnswers(CaseTexts);
template BasicMortgageCase<Real> ReadScheduleAnswers(CaseTexts);
template BasicMortgageCase<LongReal> ReadScheduleAnswers(CaseTexts);
template void ComputeMortgage<Real>(CaseTexts, Result&);
template void ComputeMortgage<LongReal>(CaseTexts, Result&);

}  // namespace debtrix
