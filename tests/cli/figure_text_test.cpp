// The digits of shown figures: what JSON and CSV carry.
#include "cli/figure_text.h"

#include <gtest/gtest.h>

namespace debtrix {
namespace {

// A bare point gains a leading zero (" .5" gives "0.5"), a minus stays even on zero, and an
// exponent is kept as shown.
TEST(ShownDigits, DropsDollarsSeparatorsBlanksAndMarks) {
  const std::pair<const char*, const char*> cases[] = {
      {"    $877.57", "877.57"},
      {"      -$0.00", "-0.00"},
      {"%$1,234,567.88", "1234567.88"},
      {"% $1080000.00E+03", "1080000.00E+03"},
      {" .5", "0.5"},
      {"-.5", "-0.5"},
      {" 1.234568E+07", "1.234568E+07"},
      {"      8.25 %", "8.25"},
      {"% 12E+06", "12E+06"},
      {" 360", "360"},
  };
  for (const auto& [shown, digits] : cases) {
    // Starts empty for each case, so no digits carry over from the one before.
    std::string out;
    ShownDigits(shown, out);
    EXPECT_EQ(out, digits) << shown;
  }
}

}  // namespace
}  // namespace debtrix
