// The remaining balance: the amounts read as they are answered, the rest
// once every question is answered, in the page's order.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "cli/reading_memo.h"
#include "core/remaining_balance.h"

namespace debtrix {

template <NumberType Num>
void ComputeRemainingBalance(CaseTexts texts, Result& result) {
  static const auto options = FindCalculation("balance")->options;
  BasicRemainingBalanceCase<Num> c;
  c.count_text = MemoReadAnswer(options[0], texts[0]);
  c.rate_text = MemoReadAnswer(options[1], texts[1]);
  c.payment_text = ReadAnswer(options[2], texts[2]);
  c.payment = ShorthandFigure<Num>(c.payment_text);
  c.principal_text = ReadAnswer(options[3], texts[3]);
  c.principal = ShorthandFigure<Num>(c.principal_text);
  c.this_year_text = MemoReadAnswer(options[4], texts[4]);
  c.years_text = MemoReadAnswer(options[5], texts[5]);
  c.years = MemoNumber<Num>(c.years_text);
  c.rate = MemoNumber<Num>(c.rate_text);
  c.payments_a_year = MemoNumber<Num>(c.count_text);
  c.payments_this_year = MemoNumber<Num>(c.this_year_text);

  const BasicRemainingBalanceRun<Num> run = RunRemainingBalance(c);

  const std::string_view shown_made = PlainFigure(result, "payments_made", run.payments_made);
  const std::string_view shown_balance =
      PictureFigure(result, "remaining_balance", "$$#,###,###.##", run.shown_balance);
  if (!result.with_rows) return;

  std::string row;
  result.AddRow("Remaining Loan Balance");
  result.AddRow(kResultRule);
  result.AddRow(Join(row, {"After making ", shown_made, " payments on a"}));
  // The rate is echoed as typed, without a percent sign.
  result.AddRow(Join(row, {"loan of ", c.principal_text, " at ", c.rate_text, " interest"}));
  result.AddRow("the remaining loan balance is:");
  result.AddRow(shown_balance);
}

template void ComputeRemainingBalance<Real>(CaseTexts, Result&);
template void ComputeRemainingBalance<LongReal>(CaseTexts, Result&);

}  // namespace debtrix
