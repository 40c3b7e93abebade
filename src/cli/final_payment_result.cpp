// The last payment of a loan: each amount read by the shorthand as soon as
// it is answered, as the page does.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "core/final_payment.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/text_to_number.h"

namespace debtrix {

void ComputeFinalPayment(CaseTexts texts, Result& result) {
  static const auto options = FindCalculation("last-payment")->options;
  FinalPaymentCase c;
  c.term_text = ReadAnswer(options[0], texts[0]);
  c.rate_text = ReadAnswer(options[1], texts[1]);
  c.payment_text = ReadAnswer(options[2], texts[2]);
  c.payment = ParseAmountShorthand(c.payment_text);
  c.count_text = ReadAnswer(options[3], texts[3]);
  c.principal_text = ReadAnswer(options[4], texts[4]);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.rate = Narrow(TextToNumber(c.rate_text));
  c.years = Narrow(TextToNumber(c.term_text));
  c.payments_a_year = Narrow(TextToNumber(c.count_text));

  const Real final_payment = RunFinalPayment(c).final_payment;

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

}  // namespace debtrix
