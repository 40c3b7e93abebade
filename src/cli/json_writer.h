// A result as one JSON object: the calculation's name, the precision it was
// computed at (or "method":"bank" for the lender's method), the options given (as texts, exactly as
// given), then every figure as a JSON number with the digits the page shows.
//
//   {"calculation":"payment","precision":24,"inputs":{"years":"30",...},"regular_payment":877.57,...}
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/calculation.h"
#include "cli/method.h"
#include "cli/precision.h"
#include "cli/result.h"

namespace debtrix {

// A JSON string: quotes, backslashes and control characters escaped; other
// bytes as they are.
void AppendJsonString(std::string& out, std::string_view text);

// The object up to the options given, the inputs' object left open for
// more: {"calculation":"schedule","precision":24,"inputs":{"principal":"1"
void AppendJsonOpenInputs(const Calculation& calculation, CaseTexts texts,
                          std::span<const bool> given, std::string& out,
                          Precision precision = Precision::Bits24, Method method = Method::Screen);
// The object up to and including the inputs, without its closing brace.
void AppendJsonHead(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                    std::string& out, Precision precision = Precision::Bits24,
                    Method method = Method::Screen);
// ,"name":digits
void AppendJsonFigure(std::string& out, std::string_view name, std::string_view digits);

// The whole object and a line feed.
void AppendJsonResult(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                      const Result& result, std::string& out,
                      Precision precision = Precision::Bits24, Method method = Method::Screen);

}  // namespace debtrix
