#include "cli/tape_rows.h"

#include "cli/bank_reading.h"
#include "cli/csv_writer.h"
#include "cli/error_text.h"
#include "errors/errors.h"

namespace debtrix {

TapeColumns MatchColumns(const Calculation& calculation, const std::vector<std::string>& header,
                         const std::vector<std::pair<std::string_view, std::string>>& defaults) {
  TapeColumns columns;
  columns.calculation = &calculation;
  columns.width = header.size();
  const size_t n = calculation.options.size();
  const auto present = [&](std::string_view name) {
    for (const std::string& column : header) {
      if (column == name) return true;
    }
    for (const auto& [option_name, value] : defaults) {
      if (option_name == name) return true;
    }
    return false;
  };
  const bool stand_in = calculation.stand_in && present(calculation.options[n - 1].name);
  if (stand_in &&
      (present(calculation.options[n - 2].name) || present(calculation.options[n - 3].name))) {
    throw UsageError{std::string(calculation.options[n - 1].name) + " takes the place of " +
                     std::string(calculation.options[n - 3].name) + " and " +
                     std::string(calculation.options[n - 2].name)};
  }
  columns.answers = calculation.stand_in && !stand_in ? n - 1 : n;
  // A stand-in, what a present one stands for, and the options only the
  // bank method takes may be left out.
  const auto may_leave_out = [&](size_t i) {
    if (calculation.options_optional || i >= n - calculation.bank_only) return true;
    if (calculation.stand_in && i == n - 1) return true;
    return stand_in && (i == n - 2 || i == n - 3);
  };
  for (size_t i = 0; i < n; ++i) {
    const std::string_view name = calculation.options[i].name;
    columns.column[i] = -1;
    for (size_t c = 0; c < header.size(); ++c) {
      if (header[c] == name) {
        columns.column[i] = static_cast<int>(c);
        break;
      }
    }
    const std::string* option = nullptr;
    for (const auto& [option_name, value] : defaults) {
      if (option_name == name) option = &value;
    }
    const std::string dashed = "--" + std::string(name);
    if (columns.column[i] >= 0 && option != nullptr) {
      throw UsageError{dashed + " is given and the input has a column " + std::string(name)};
    }
    if (columns.column[i] < 0) {
      if (option != nullptr) {
        columns.fixed[i] = *option;
      } else if (!may_leave_out(i)) {
        throw UsageError{"the input has no column " + std::string(name) + " (nor is " + dashed +
                         " given)"};
      }
    }
  }
  return columns;
}

void AppendTapeHeader(const TapeColumns& columns, const std::vector<std::string>& header,
                      std::string& out) {
  for (size_t c = 0; c < header.size(); ++c) {
    if (c > 0) out += ',';
    AppendCsvField(out, header[c]);
  }
  for (const std::string_view name : columns.calculation->figure_names) {
    if (!out.empty()) out += ',';
    out += name;
  }
  out += ",error";
  out += kCsvRecordEnd;
}

namespace {

// The empty figure columns and the error of a failed record.
void AppendFailure(const TapeColumns& columns, std::string_view error, std::string& out) {
  for (size_t i = 0; i < columns.calculation->figure_names.size(); ++i) out += ',';
  out += ',';
  AppendCsvField(out, error);
}

}  // namespace

namespace {

struct Pricing {
  const TapeColumns& columns;
  TapeChunk& chunk;
  Result& result;
  std::array<std::string_view, kMaxOptions>& texts;
};

// A record that libcsv has parsed: its fields written back as CSV.
struct ParsedRecord {
  const RecordParser& parser;

  size_t fields() const { return parser.fields(); }
  std::string_view Field(size_t f) const { return parser.Field(f); }
  void AppendFields(size_t shown, std::string& out) const {
    for (size_t f = 0; f < shown; ++f) {
      if (f > 0) out += ',';
      AppendCsvField(out, parser.Field(f));
    }
  }
};

// A record without any quote, split at its commas: no field of it needs
// quotes, so its first fields written back are its own bytes.
struct SplitRecord {
  std::string_view line;
  const std::vector<std::string_view>& split;

  size_t fields() const { return split.size(); }
  std::string_view Field(size_t f) const { return split[f]; }
  void AppendFields(size_t shown, std::string& out) const {
    if (shown == 0) return;
    const std::string_view last = split[shown - 1];
    out.append(line.data(), static_cast<size_t>(last.data() + last.size() - line.data()));
  }
};

template <typename Record>
void PriceFields(Pricing& pricing, const Record& record) {
  auto& [columns, chunk, result, texts] = pricing;
  const Calculation& calculation = *columns.calculation;
  const size_t options = calculation.options.size();
  std::string& out = chunk.out;
  const size_t count = record.fields();
  // A short record reads as if its missing fields were empty.
  const size_t shown = std::min(count, columns.width);
  record.AppendFields(shown, out);
  for (size_t f = shown; f < columns.width; ++f) out += ',';
  if (count > columns.width) {
    chunk.any_failed = true;
    AppendFailure(columns,
                  std::to_string(static_cast<int>(ErrorNumber::DataEntryError)) + " " +
                      std::to_string(count) + " fields where the header has " +
                      std::to_string(columns.width),
                  out);
    out += kCsvRecordEnd;
    return;
  }
  for (size_t i = 0; i < options; ++i) {
    const int c = columns.column[i];
    texts[i] = c < 0                            ? std::string_view(columns.fixed[i])
               : static_cast<size_t>(c) < count ? record.Field(static_cast<size_t>(c))
                                                : std::string_view();
  }
  result.Clear();
  try {
    calculation.compute(std::span<const std::string_view>(texts.data(), columns.answers), result);
    for (size_t i = 0; i < result.figure_count; ++i) {
      out += ',';
      out += result.figures[i].digits;
    }
    out += ',';
  } catch (const RaisedError& error) {
    chunk.any_failed = true;
    AppendFailure(columns, ErrorCell(error.number), out);
  } catch (const BankFailure& failure) {
    chunk.any_failed = true;
    AppendFailure(columns, failure.message, out);
  } catch (const UsageError& error) {
    chunk.any_failed = true;
    AppendFailure(
        columns,
        std::to_string(static_cast<int>(ErrorNumber::DataEntryError)) + " " + error.message, out);
  }
  out += kCsvRecordEnd;
}

void PriceRecord(void* context, const RecordParser& record) {
  PriceFields(*static_cast<Pricing*>(context), ParsedRecord{record});
}

// Records without a quote anywhere, as libcsv reads them: a CR or an LF ends
// a record, an empty line is no record, the fields are the bytes between
// the commas, and nothing can be malformed.
void PriceUnquoted(Pricing& pricing, std::string_view bytes, std::vector<std::string_view>& split) {
  // The bytes that end a field: the comma, CR and LF.
  static constexpr std::array<bool, 256> kEndsField = [] {
    std::array<bool, 256> ends{};
    ends[','] = ends['\r'] = ends['\n'] = true;
    return ends;
  }();
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    if (*at == '\n' || *at == '\r') {
      ++at;  // an empty line, or the LF of a CR LF
      continue;
    }
    split.clear();
    const char* field = at;
    const char* c = at;
    for (;; ++c) {
      if (c == end || kEndsField[static_cast<unsigned char>(*c)]) {
        split.emplace_back(field, static_cast<size_t>(c - field));
        if (c == end || *c != ',') break;
        field = c + 1;
      }
    }
    PriceFields(pricing, SplitRecord{std::string_view(at, static_cast<size_t>(c - at)), split});
    at = c == end ? end : c + 1;
  }
}

}  // namespace

void PriceChunk(const TapeColumns& columns, TapeChunk& chunk, TapeWorker& worker) {
  worker.result.with_rows = false;
  Pricing pricing{columns, chunk, worker.result, worker.texts};
  if (chunk.in.find('"') == std::string::npos) {
    PriceUnquoted(pricing, chunk.in, worker.split);
    return;
  }
  size_t records = 0;
  if (!worker.parser.Parse(chunk.in, PriceRecord, &pricing, records)) {
    // The line of the record, unless quoted line ends or blank lines come before it.
    chunk.error =
        "malformed CSV in the record on line " + std::to_string(chunk.first_line + records);
  }
}

}  // namespace debtrix
