#include "core/schedule_lines.h"

#include <array>

#include "numfmt/picture_template.h"

namespace debtrix {
namespace {

constexpr std::string_view kNumberTemplate = "###";
constexpr std::string_view kMoneyTemplate = "$$,###,###.##";

}  // namespace

void FormatScheduleRow(const ScheduleRow& row, std::string& line) {
  line.clear();
  const std::array<TemplateItem, 1> number{row.payment_number};
  FormatWithTemplate(kNumberTemplate, number, line);
  const std::array<TemplateItem, 3> amounts{row.interest, row.principal_part, row.balance};
  FormatWithTemplate(kMoneyTemplate, amounts, line);
}

void FormatScheduleAmount(Real amount, std::string& line) {
  line.clear();
  const std::array<TemplateItem, 1> item{amount};
  FormatWithTemplate(kMoneyTemplate, item, line);
}

std::string LastPaymentLine(Real last_payment) {
  std::string amount;
  FormatScheduleAmount(last_payment, amount);
  std::string line(kLastPaymentLabel);
  line += ' ';
  line += amount;
  return line;
}

}  // namespace debtrix
