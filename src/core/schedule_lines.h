// The amortization schedule's lines as text: the heading, one line a
// payment, and the closing line, the same on the screen, on the printer and
// on the command line.
//
//   row (1, 75, 520.97, 9479.03) -> "  1       $75.00      $520.97    $9,479.03"
//   last payment 596.09           -> "Last payment is....       $596.09"
#pragma once

#include <string>
#include <string_view>

#include "core/schedule.h"

namespace debtrix {

inline constexpr std::string_view kScheduleHeading = "PMT     INTEREST    PRINCIPAL      BALANCE";
inline constexpr std::string_view kLastPaymentLabel = "Last payment is....";

// The four fields of a row back to back: the payment number in "###", the
// amounts in "$$,###,###.##". Replaces what `line` held.
template <NumberType Num>
void FormatScheduleRow(const BasicScheduleRow<Num>& row, std::string& line);

// The last payment in "$$,###,###.##". Replaces what `line` held.
template <NumberType Num>
void FormatScheduleAmount(Num amount, std::string& line);

// The printed closing line: the label, one blank, the amount.
template <NumberType Num>
std::string LastPaymentLine(Num last_payment);

}  // namespace debtrix
