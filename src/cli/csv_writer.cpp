#include "cli/csv_writer.h"

#include <algorithm>

namespace debtrix {

namespace {

bool NeedsQuotes(std::string_view field) {
  for (const char c : field) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) {
  if (!NeedsQuotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvResult(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                     const Result& result, std::string& out) {
  // Options past the texts given (those the command line adds to a page's
  // questions, when a caller has the page's answers alone) were not given.
  const size_t options = std::min(calculation.options.size(), given.size());
  bool first = true;
  const auto separate = [&] {
    if (!first) out += ',';
    first = false;
  };
  for (size_t i = 0; i < options; ++i) {
    if (!given[i]) continue;
    separate();
    AppendCsvField(out, calculation.options[i].name);
  }
  for (size_t i = 0; i < result.figure_count; ++i) {
    separate();
    out += result.figures[i].name;
  }
  out += kCsvRecordEnd;
  first = true;
  for (size_t i = 0; i < options; ++i) {
    if (!given[i]) continue;
    separate();
    AppendCsvField(out, texts[i]);
  }
  for (size_t i = 0; i < result.figure_count; ++i) {
    separate();
    out += result.figures[i].digits;
  }
  out += kCsvRecordEnd;
}

}  // namespace debtrix
