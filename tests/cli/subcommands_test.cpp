// The interactive program tells subcommands apart by a list of its own (it
// carries none of the command line): the list must name every calculation
// of the command line, in its order, and nothing else.
#include "cli/subcommands.h"

#include <gtest/gtest.h>

#include "cli/calculation.h"

namespace debtrix {
namespace {

TEST(Subcommands, TheNamesAreTheCommandLinesCalculations) {
  const auto calculations = Calculations();
  ASSERT_EQ(calculations.size(), kSubcommandNames.size());
  for (size_t i = 0; i < calculations.size(); ++i) {
    EXPECT_EQ(calculations[i].name, kSubcommandNames[i].name);
    EXPECT_EQ(calculations[i].summary, kSubcommandNames[i].summary);
    EXPECT_TRUE(IsSubcommand(kSubcommandNames[i].name));
  }
  for (const char* word : {"", "--help", "pay", "payments", "Payment", "-o"}) {
    EXPECT_FALSE(IsSubcommand(word)) << word;
  }
}

}  // namespace
}  // namespace debtrix
