// A schedule row's fields as CSV and JSON write them: the name, the digits
// the printed report shows (the payment number in "###", the amounts in
// "$$,###,###.##"), and the row's payment only when a plan adds to it.
//
//   row (1, 75, 3308.44, 6691.56), no plan -> pmt 1, interest 75.00,
//                                             principal 3308.44, balance 6691.56
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/schedule.h"
#include "numfmt/number_type.h"

namespace debtrix {

inline constexpr std::string_view kScheduleMoneyTemplate = "$$,###,###.##";

// The digits of one figure as `picture` shows it; `shown` is scratch.
template <NumberType Num>
void ScheduleFieldDigits(std::string_view picture, Num x, std::string& shown, std::string& digits);

template <NumberType Num>
struct ScheduleField {
  std::string_view name;
  std::string_view picture;
  Num figure;
};

// The row's fields in order: four, or five with its payment. A range of its
// own, so that a loop over ScheduleRowFields(...) keeps it alive.
template <NumberType Num>
struct ScheduleFields {
  std::array<ScheduleField<Num>, 5> all;
  size_t count = 4;
  const ScheduleField<Num>* begin() const { return all.data(); }
  const ScheduleField<Num>* end() const { return all.data() + count; }
};

template <NumberType Num>
ScheduleFields<Num> ScheduleRowFields(const BasicScheduleRow<Num>& row, bool with_payment);

}  // namespace debtrix
