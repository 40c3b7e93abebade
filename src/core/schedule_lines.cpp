/*
 * Turns schedule rows and the closing amount into text through two fixed templates. The two
 * formatters clear the caller's string and then append to it, so one string can serve row after
 * row, while LastPaymentLine builds and returns its own.
 */
#include "core/schedule_lines.h"

#include <array>

#include "numfmt/picture_template.h"

namespace debtrix {
namespace {

// These templates set the column widths, 3 characters and then 13 for each amount, and the blanks
// in kScheduleHeading are counted to match. Change them together.
constexpr std::string_view kNumberTemplate = "###";
constexpr std::string_view kMoneyTemplate = "$$,###,###.##";

}  // namespace

template <NumberType Num>
void FormatScheduleRow(const BasicScheduleRow<Num>& row, std::string& line) {
  line.clear();
  const std::array<TemplateItem, 1> number{row.payment_number};
  FormatWithTemplate(kNumberTemplate, number, line);
  const std::array<TemplateItem, 3> amounts{row.interest, row.principal_part, row.balance};
  FormatWithTemplate(kMoneyTemplate, amounts, line);
}

template <NumberType Num>
void FormatScheduleAmount(Num amount, std::string& line) {
  line.clear();
  const std::array<TemplateItem, 1> item{amount};
  FormatWithTemplate(kMoneyTemplate, item, line);
}

template <NumberType Num>
std::string LastPaymentLine(Num last_payment) {
  std::string amount;
  // Formatted into a string of its own, because the call clears its target and would wipe out the
  // label.
  FormatScheduleAmount(last_payment, amount);
  std::string line(kLastPaymentLabel);
  line += ' ';
  line += amount;
  return line;
}

template void FormatScheduleRow(const ScheduleRow&, std::string&);
template void FormatScheduleAmount(Real, std::string&);
template std::string LastPaymentLine(Real);
template void FormatScheduleRow(const BasicScheduleRow<LongReal>&, std::string&);
template void FormatScheduleAmount(LongReal, std::string&);
template std::string LastPaymentLine(LongReal);

}  // namespace debtrix
