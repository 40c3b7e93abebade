// Regular loan payments: the four answers read as the page reads them.
#include "cli/calculation.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "core/regular_payment.h"
#include "numfmt/amount_shorthand.h"
#include "numfmt/text_to_number.h"

namespace debtrix {

void ComputeRegularPayment(CaseTexts texts, Result& result) {
  static const auto options = FindCalculation("payment")->options;
  RegularPaymentCase c;
  c.term_text = ReadAnswer(options[0], texts[0]);
  c.rate_text = ReadAnswer(options[1], texts[1]);
  c.count_text = ReadAnswer(options[2], texts[2]);
  c.principal_text = ReadAnswer(options[3], texts[3]);
  c.principal = ParseAmountShorthand(c.principal_text);
  c.rate = Narrow(TextToNumber(c.rate_text));
  c.years = Narrow(TextToNumber(c.term_text));
  c.payments_a_year = Narrow(TextToNumber(c.count_text));

  const Real payment = RegularPayment(c);

  std::string row;
  result.AddRow("Regular Loan Payments");
  result.AddRow(kResultRule);
  result.AddRow(Join(row, {"Regular payments of",
                           PictureFigure(result, "regular_payment", "$$##,###.##", payment)}));
  result.AddRow(Join(row, {"made ", PlainFigure(result, "payments_a_year", c.payments_a_year),
                           " times a year are required"}));
  result.AddRow(
      Join(row, {"to satisfy a loan of $", PlainFigure(result, "loan_amount", c.principal)}));
  result.AddRow(Join(row, {"for a ", PlainFigure(result, "term_years", c.years), " year period at ",
                           c.rate_text, "%"}));
}

}  // namespace debtrix
