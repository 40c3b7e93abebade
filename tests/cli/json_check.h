// Every JSON the command line's tests produce is read back by a real JSON
// parser: a string escaped wrongly, or a figure that is no JSON number,
// fails the test that made it.
//
//   const nlohmann::json object = testing::ParsedJson(run.out);
//   object["inputs"]["rate"] -> "10"
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace debtrix::testing {

// The parsed text (one JSON value, then at most a line feed); a text that
// does not parse fails the test and gives null.
inline nlohmann::json ParsedJson(const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    ADD_FAILURE() << "not JSON: " << error.what() << "\n" << text.substr(0, 400);
    return nullptr;
  }
}

}  // namespace debtrix::testing
