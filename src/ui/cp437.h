// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace debtrix {

// The glyph of a code page 437 character (0 maps to U+0000; callers that
// show it use a blank).
char32_t Cp437ToUnicode(uint8_t character);
// The code page 437 character of a Unicode code point, if it has one.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace debtrix
