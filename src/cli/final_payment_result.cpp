// The last payment of a loan: each amount read by the shorthand as soon as
// it is answered, as the page does.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "cli/reading_memo.h"
#include "core/final_payment.h"

namespace debtrix {

template <NumberType Num>
void ComputeFinalPayment(CaseTexts texts, Result& result) {
  static const auto options = FindCalculation("last-payment")->options;
  BasicFinalPaymentCase<Num> c;
  c.term_text = MemoReadAnswer(options[0], texts[0]);
  c.rate_text = MemoReadAnswer(options[1], texts[1]);
  c.payment_text = ReadAnswer(options[2], texts[2]);
  c.payment = ShorthandFigure<Num>(c.payment_text);
  c.count_text = MemoReadAnswer(options[3], texts[3]);
  c.principal_text = ReadAnswer(options[4], texts[4]);
  c.principal = ShorthandFigure<Num>(c.principal_text);
  c.rate = MemoNumber<Num>(c.rate_text);
  c.years = MemoNumber<Num>(c.term_text);
  c.payments_a_year = MemoNumber<Num>(c.count_text);

  const Num final_payment = RunFinalPayment(c).final_payment;

  const std::string_view shown =
      PictureFigure(result, "final_payment", "$$#,###.##", final_payment);
  if (!result.with_rows) return;

  std::string row;
  result.AddRow("Final Loan Payment");
  result.AddRow(kResultRule);
  result.AddRow(Join(row, {"The final loan payment on a ", c.term_text}));
  result.AddRow(Join(row, {"year loan of $", c.principal_text, " at ", c.rate_text, "%  "}));
  result.AddRow(Join(row, {"interest will be ", shown}));
}

template void ComputeFinalPayment<Real>(CaseTexts, Result&);
template void ComputeFinalPayment<LongReal>(CaseTexts, Result&);

}  // namespace debtrix
