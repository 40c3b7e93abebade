// Checking raised errors in GoogleTest:
//
//   EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] { TextToNumber("1E39"); }));
//   EXPECT_EQ(RaisedBy([&] { RunLoanTerm(c); }), ErrorNumber::InconsistentDataError);
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "errors/errors.h"

namespace debtrix {

// Errors print as their numbers in test messages.
inline std::ostream& operator<<(std::ostream& out, ErrorNumber number) {
  return out << "error " << static_cast<int>(number);
}

namespace testing {

// The error that `action` raises; nothing when it returns.
template <typename Action>
std::optional<ErrorNumber> RaisedBy(Action&& action) {
  try {
    action();
  } catch (const RaisedError& error) {
    return error.number;
  }
  return std::nullopt;
}

// Success when `action` raises `expected`; else says what happened.
template <typename Action>
::testing::AssertionResult Raises(ErrorNumber expected, Action&& action) {
  const std::optional<ErrorNumber> raised = RaisedBy(action);
  if (raised == expected) return ::testing::AssertionSuccess();
  if (!raised) return ::testing::AssertionFailure() << "no error raised, expected " << expected;
  return ::testing::AssertionFailure() << *raised << " raised, expected " << expected;
}

}  // namespace testing
}  // namespace debtrix
