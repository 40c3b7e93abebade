// The loan term: the four answers, then their figures, as the page reads them.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "cli/reading_memo.h"
#include "core/loan_term.h"
#include "numfmt/real_math.h"

namespace debtrix {

template <NumberType Num>
void ComputeLoanTerm(CaseTexts texts, Result& result) {
  static const auto options = FindCalculation("term")->options;
  BasicLoanTermCase<Num> c;
  c.principal_text = ReadAnswer(options[0], texts[0]);
  c.count_text = MemoReadAnswer(options[1], texts[1]);
  c.payment_text = ReadAnswer(options[2], texts[2]);
  c.rate_text = MemoReadAnswer(options[3], texts[3]);
  c.principal = ShorthandFigure<Num>(c.principal_text);
  c.payments_a_year = MemoNumber<Num>(c.count_text);
  c.payment = ShorthandFigure<Num>(c.payment_text);
  c.rate = MemoNumber<Num>(c.rate_text);

  const BasicLoanTermRun<Num> run = RunLoanTerm(c);

  // Raises OverflowError from 32767.5 payments on.
  const Num payment_count = FromInt<Num>(RoundToWhole(run.payment_count));
  const std::string_view shown_count = PlainFigure(result, "number_of_payments", payment_count);
  const std::string_view shown_years = PictureFigure(result, "term_years", "##.#", run.years);
  if (!result.with_rows) return;

  std::string row;
  result.AddRow("Calculate Loan Term");
  result.AddRow(kResultRule);
  result.AddRow(Join(row, {"For a loan of $", c.principal_text, " at"}));
  result.AddRow(Join(row, {c.rate_text, "% interest with ", c.count_text, " payments per"}));
  result.AddRow(Join(row, {"year, the number of $", c.payment_text, " payments"}));
  result.AddRow(Join(row, {"necessary to pay the loan is ", shown_count}));
  result.AddRow(Join(row, {"or ", shown_years, " years."}));
}

template void ComputeLoanTerm<Real>(CaseTexts, Result&);
template void ComputeLoanTerm<LongReal>(CaseTexts, Result&);

}  // namespace debtrix
