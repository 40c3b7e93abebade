#include "cli/json_writer.h"

#include <algorithm>

namespace debtrix {

void AppendJsonString(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendJsonOpenInputs(const Calculation& calculation, CaseTexts texts,
                          std::span<const bool> given, std::string& out, Precision precision,
                          Method method) {
  out += "{\"calculation\":";
  AppendJsonString(out, calculation.name);
  if (method == Method::Bank) {
    out += ",\"method\":\"bank\"";
  } else {
    out += ",\"precision\":";
    out += PrecisionDigits(precision);
  }
  out += ",\"inputs\":{";
  bool first = true;
  // Options past the texts given (those the command line adds to a page's
  // questions, when a caller has the page's answers alone) were not given.
  const size_t options = std::min(calculation.options.size(), given.size());
  for (size_t i = 0; i < options; ++i) {
    if (!given[i]) continue;
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, calculation.options[i].name);
    out += ':';
    AppendJsonString(out, texts[i]);
  }
}

void AppendJsonHead(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                    std::string& out, Precision precision, Method method) {
  AppendJsonOpenInputs(calculation, texts, given, out, precision, method);
  out += '}';
}

void AppendJsonFigure(std::string& out, std::string_view name, std::string_view digits) {
  out += ',';
  AppendJsonString(out, name);
  out += ':';
  out += digits;
}

void AppendJsonResult(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                      const Result& result, std::string& out, Precision precision, Method method) {
  AppendJsonHead(calculation, texts, given, out, precision, method);
  for (size_t i = 0; i < result.figure_count; ++i) {
    AppendJsonFigure(out, result.figures[i].name, result.figures[i].digits);
  }
  out += "}\n";
}

}  // namespace debtrix
