#include "cli/schedule_fields.h"

#include "cli/figure_text.h"
#include "core/extra_payments.h"
#include "numfmt/picture_template.h"

namespace debtrix {

template <NumberType Num>
void ScheduleFieldDigits(std::string_view picture, Num x, std::string& shown, std::string& digits) {
  shown.clear();
  const std::array<TemplateItem, 1> item{x};
  FormatWithTemplate(picture, item, shown);
  ShownDigits(shown, digits);
}

template <NumberType Num>
ScheduleFields<Num> ScheduleRowFields(const BasicScheduleRow<Num>& row, bool with_payment) {
  return {.all = {{
              {"pmt", "###", row.payment_number},
              {"interest", kScheduleMoneyTemplate, row.interest},
              {"principal", kScheduleMoneyTemplate, row.principal_part},
              {"balance", kScheduleMoneyTemplate, row.balance},
              {"payment", kScheduleMoneyTemplate, with_payment ? RowPayment(row) : Num()},
          }},
          .count = with_payment ? size_t{5} : size_t{4}};
}

template void ScheduleFieldDigits(std::string_view, Real, std::string&, std::string&);
template void ScheduleFieldDigits(std::string_view, LongReal, std::string&, std::string&);
template ScheduleFields<Real> ScheduleRowFields(const BasicScheduleRow<Real>&, bool);
template ScheduleFields<LongReal> ScheduleRowFields(const BasicScheduleRow<LongReal>&, bool);

}  // namespace debtrix
