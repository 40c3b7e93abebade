/*
 * Holds the printed text of a schedule row, the closing line and a single amount against exact
 * strings, blanks included, since the columns depend on them.
 */
#include "core/schedule_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

TEST(ScheduleLinesTest, RowAndClosingLineReadAsPrinted) {
  const ScheduleRow row{Real(1), Real(75), TextToFigure("520.97"), TextToFigure("9479.03")};
  // Starts with text in it to show that the formatter replaces the line instead of appending.
  std::string line = "left over";
  FormatScheduleRow(row, line);
  EXPECT_EQ(line, "  1       $75.00      $520.97    $9,479.03");
  EXPECT_EQ(LastPaymentLine(TextToFigure("596.09")), "Last payment is....       $596.09");
  // The Real nearest 1234567.891 is 1234567.875, whose decimal form rounds to .88.
  FormatScheduleAmount(TextToFigure("1234567.891"), line);
  EXPECT_EQ(line, "$1,234,567.88");
}

}  // namespace
}  // namespace debtrix
