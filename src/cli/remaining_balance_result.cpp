// The remaining balance: the amounts read as they are answered, the rest
// once every question is answered, in the page's order.
#include "cli/calculation.h"
#include "cli/case_answers.h"
#include "cli/figure_text.h"
#include "cli/page_rows.h"
#include "core/remaining_balance.h"
#include "core/remaining_balance_questions.h"

namespace debtrix {

template <NumberType Num>
void ComputeRemainingBalance(CaseTexts texts, Result& result) {
  const auto answers = OptionAnswers(kRemainingBalanceQuestions, texts);
  const BasicRemainingBalanceCase<Num> c =
      AskRemainingBalanceCase<Num>(answers, answers.template Figures<Num>());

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
