#include "core/schedule_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

Real Typed(const char* text) {
  return Narrow(TextToNumber(text));
}

TEST(ScheduleLinesTest, RowAndClosingLineReadAsPrinted) {
  const ScheduleRow row{Real(1), Real(75), Typed("520.97"), Typed("9479.03")};
  std::string line = "left over";
  FormatScheduleRow(row, line);
  EXPECT_EQ(line, "  1       $75.00      $520.97    $9,479.03");
  EXPECT_EQ(LastPaymentLine(Typed("596.09")), "Last payment is....       $596.09");
  // The Real nearest 1234567.891 is 1234567.875, whose decimal form rounds to .88.
  FormatScheduleAmount(Typed("1234567.891"), line);
  EXPECT_EQ(line, "$1,234,567.88");
}

}  // namespace
}  // namespace debtrix
