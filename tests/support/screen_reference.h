// The GoogleTest face of the screen references (support/screen_dump.h):
//
//   EXPECT_TRUE(MatchesScreenReference(screen, "calc", "regular_payment_result"));
//
// compares the Screen with tests/calc/screens/regular_payment_result.txt.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/screen_dump.h"

namespace debtrix::testing {

inline ::testing::AssertionResult MatchesScreenReference(const Screen& screen,
                                                         std::string_view folder,
                                                         std::string_view name) {
  const std::string difference = CompareWithReference(screen, folder, name);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

}  // namespace debtrix::testing
