// Regular loan payments: the four answers read as the page reads them.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "cli/reading_memo.h"
#include "core/regular_payment.h"

namespace debtrix {

template <NumberType Num>
void ComputeRegularPayment(CaseTexts texts, Result& result) {
  static const auto options = FindCalculation("payment")->options;
  BasicRegularPaymentCase<Num> c;
  c.term_text = MemoReadAnswer(options[0], texts[0]);
  c.rate_text = MemoReadAnswer(options[1], texts[1]);
  c.count_text = MemoReadAnswer(options[2], texts[2]);
  c.principal_text = ReadAnswer(options[3], texts[3]);
  c.principal = ShorthandFigure<Num>(c.principal_text);
  c.rate = MemoNumber<Num>(c.rate_text);
  c.years = MemoNumber<Num>(c.term_text);
  c.payments_a_year = MemoNumber<Num>(c.count_text);

  const Num payment = RegularPayment(c);

  const std::string_view shown_payment =
      PictureFigure(result, "regular_payment", "$$##,###.##", payment);
  const std::string_view shown_count = PlainFigure(result, "payments_a_year", c.payments_a_year);
  const std::string_view shown_principal = PlainFigure(result, "loan_amount", c.principal);
  const std::string_view shown_years = PlainFigure(result, "term_years", c.years);
  if (!result.with_rows) return;

  std::string row;
  result.AddRow("Regular Loan Payments");
  result.AddRow(kResultRule);
  result.AddRow(Join(row, {"Regular payments of", shown_payment}));
  result.AddRow(Join(row, {"made ", shown_count, " times a year are required"}));
  result.AddRow(Join(row, {"to satisfy a loan of $", shown_principal}));
  result.AddRow(Join(row, {"for a ", shown_years, " year period at ", c.rate_text, "%"}));
}

template void ComputeRegularPayment<Real>(CaseTexts, Result&);
template void ComputeRegularPayment<LongReal>(CaseTexts, Result&);

}  // namespace debtrix
