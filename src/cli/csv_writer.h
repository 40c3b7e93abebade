// CSV as RFC 4180 writes it: fields quoted when they hold a comma, a quote,
// a carriage return or a line feed (a quote doubled), records ended by CR LF.
//
//   7.5 -> 7.5    1,5 -> "1,5"    say "hi" -> "say ""hi"""
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/calculation.h"
#include "cli/result.h"

namespace debtrix {

inline constexpr std::string_view kCsvRecordEnd = "\r\n";

void AppendCsvField(std::string& out, std::string_view field);

// The header and the one record of a single result: the options given (by
// their long names, in the calculation's order), then the figures.
void AppendCsvResult(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                     const Result& result, std::string& out);

}  // namespace debtrix
