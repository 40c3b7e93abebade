#include "cli/tape/tape_rows.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cli/format/csv_writer.h"
#include "cli/format/json_writer.h"
#include "cli/read/bank_reading.h"
#include "errors/error_text.h"
#include "errors/errors.h"

namespace debtrix {

TapeColumns MatchColumns(const Calculation& calculation, const std::vector<std::string>& header,
                         const std::vector<std::pair<std::string_view, std::string>>& defaults,
                         const FigureChoice* figures) {
  TapeColumns columns;
  columns.calculation = &calculation;
  columns.figures = figures != nullptr ? *figures : AllFigures(calculation);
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
  const size_t at = calculation.StandIn();
  // The stand-in, or an option after it (balance's from and to).
  bool stand_in = false;
  for (size_t i = at; calculation.stand_in && i < n; ++i) {
    if (!present(calculation.options[i].name)) continue;
    stand_in = true;
    if (present(calculation.options[at - 1].name) || present(calculation.options[at - 2].name)) {
      throw UsageError{std::string(calculation.options[i].name) + " takes the place of " +
                       std::string(calculation.options[at - 2].name) + " and " +
                       std::string(calculation.options[at - 1].name)};
    }
  }
  // As Calculation::Answers hands them.
  columns.answers = calculation.stand_in && !stand_in && calculation.defaulted == 0 ? n - 1 : n;
  for (const AnswerOption& option : calculation.figure_options) {
    columns.adds_figures = columns.adds_figures || present(option.name);
  }
  WithoutAddedFigures(calculation, columns.adds_figures, figures != nullptr, columns.figures);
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
    // A name twice would leave which column holds the answer to chance.
    if (columns.column[i] >= 0 &&
        std::find(header.begin() + columns.column[i] + 1, header.end(), name) != header.end()) {
      throw UsageError{"the input has two columns named \"" + std::string(name) + "\""};
    }
    const std::string dashed = "--" + std::string(name);
    if (columns.column[i] >= 0 && option != nullptr) {
      throw UsageError{dashed + " is given and the input has a column " + std::string(name)};
    }
    if (columns.column[i] < 0) {
      if (option != nullptr) {
        columns.fixed[i] = *option;
      } else if (!calculation.MayLeaveOut(i, stand_in) && !calculation.FoundInstead(i, present)) {
        throw UsageError{"the input has no column " + std::string(name) + " (nor is " + dashed +
                         " given)"};
      }
    }
  }
  return columns;
}

void SetJsonLines(TapeColumns& columns, const std::vector<std::string>& header) {
  columns.json = true;
  const auto key = [](std::string_view name, bool comma) {
    std::string text = comma ? "," : "";
    AppendJsonString(text, name);
    return text + ":";
  };
  columns.keys.clear();
  for (size_t c = 0; c < header.size(); ++c) columns.keys.push_back(key(header[c], c > 0));
  columns.result_keys.clear();
  if (columns.schedule != nullptr) {
    for (const std::string& name : columns.schedule->names) {
      columns.result_keys.push_back(key(name, true));
    }
  } else {
    for (size_t k = 0; k < columns.figures.count; ++k) {
      columns.result_keys.push_back(
          key(columns.calculation->figure_names[columns.figures.index[k]], true));
    }
  }
}

void AppendTapeHeader(const TapeColumns& columns, const std::vector<std::string>& header,
                      std::string& out) {
  if (columns.json) return;
  for (size_t c = 0; c < header.size(); ++c) {
    if (c > 0) out += ',';
    AppendCsvField(out, header[c]);
  }
  if (columns.schedule != nullptr) {
    for (const std::string& name : columns.schedule->names) {
      if (!out.empty()) out += ',';
      AppendCsvField(out, name);
    }
  }
  for (size_t k = 0; k < (columns.schedule != nullptr ? 0 : columns.figures.count); ++k) {
    if (!out.empty()) out += ',';
    out += columns.calculation->figure_names[columns.figures.index[k]];
  }
  out += ",error";
  out += kCsvRecordEnd;
}

namespace {

struct Pricing {
  const TapeColumns& columns;
  TapeChunk& chunk;
  Result& result;
  std::array<std::string_view, kMaxOptions>& texts;
  LoanBatch& batch;
  std::string& lead;
  size_t first_failed_record = 0;  // its place in the chunk
};

// The empty figure columns and the error of a failed record, which is
// counted; the first one's error is kept for the summary. A record whose
// loan's rows ran later may fail after those behind it.
void AppendFailure(Pricing& pricing, size_t record, std::string_view error, std::string& out) {
  TapeChunk& chunk = pricing.chunk;
  if (chunk.failed++ == 0 || record < pricing.first_failed_record) {
    chunk.first_failure = error;
    pricing.first_failed_record = record;
  }
  const TapeColumns& columns = pricing.columns;
  if (!columns.json) {
    out.append(columns.result_columns() + 1, ',');
    AppendCsvField(out, error);
    return;
  }
  for (const std::string& key : columns.result_keys) out.append(key).append("null");
  out += ",\"error\":";
  AppendJsonString(out, error);
}

// The result columns of a record without any, and no error.
void AppendNoResult(const TapeColumns& columns, std::string& out) {
  if (!columns.json) {
    out.append(columns.result_columns() + 1, ',');
    return;
  }
  for (const std::string& key : columns.result_keys) out.append(key).append("null");
  out += ",\"error\":null";
}

std::string_view RecordEnd(const TapeColumns& columns) {
  return columns.json ? std::string_view("}\n") : kCsvRecordEnd;
}

void AppendFailure(Pricing& pricing, size_t record, std::string_view error) {
  AppendFailure(pricing, record, error, pricing.chunk.out);
}

// Runs `work`; the error cell of a calculation's failure in `error`.
template <typename Work>
void Caught(std::string& error, Work&& work) {
  try {
    work();
  } catch (const RaisedError& raised) {
    error = ErrorCell(raised.number);
  } catch (const BankFailure& failure) {
    error = failure.message;
  } catch (const UsageError& refused) {
    error = std::to_string(static_cast<int>(ErrorNumber::DataEntryError)) + " " + refused.message;
  }
}

// The record's figure columns from compute(result), each followed by its
// comma, or its failure.
template <typename Compute>
void AppendFigures(Pricing& pricing, size_t record, std::string& out, Compute&& compute) {
  Result& result = pricing.result;
  result.Clear();
  std::string error;
  Caught(error, [&] {
    if (!compute(result)) return;
    const TapeColumns& columns = pricing.columns;
    const FigureChoice& figures = columns.figures;
    if (!columns.json) {
      for (size_t k = 0; k < figures.count; ++k) {
        out += ',';
        out += result.figures[figures.index[k]].digits;
      }
      out += ',';
      return;
    }
    for (size_t k = 0; k < figures.count; ++k) {
      const std::string& digits = result.figures[figures.index[k]].digits;
      out += columns.result_keys[k];
      out += digits.empty() ? std::string_view("null") : std::string_view(digits);
    }
    out += ",\"error\":null";
  });
  if (!error.empty()) AppendFailure(pricing, record, error, out);
}

// The rows of the loans the chunk's records left waiting, run together,
// and each record's figures put in its place.
void FinishLoans(Pricing& pricing) {
  LoanBatch& batch = pricing.batch;
  const size_t n = batch.cases.size();
  if (n == 0) return;
  batch.loans.resize(n);
  batch.stops.resize(n);
  for (size_t i = 0; i < n; ++i) {
    batch.loans[i] = batch.cases[i].loan;
    batch.stops[i] = batch.cases[i].stop;
  }
  batch.totals.resize(n);
  RunRowsBatch(batch.loans, batch.stops, batch.totals);
  const LoanSteps& steps = *pricing.columns.calculation->loan_steps;
  std::string& out = pricing.chunk.out;
  std::string& spliced = batch.spliced;
  spliced.clear();
  size_t copied = 0;
  for (size_t i = 0; i < n; ++i) {
    spliced.append(out, copied, batch.at[i] - copied);
    copied = batch.at[i];
    AppendFigures(pricing, batch.records[i], spliced, [&](Result& result) {
      steps.figures(batch.cases[i], batch.totals[i], result);
      return true;
    });
  }
  spliced.append(out, copied);
  out.swap(spliced);
  batch.Clear();
}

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
  const TapeColumns& columns = pricing.columns;
  TapeChunk& chunk = pricing.chunk;
  std::array<std::string_view, kMaxOptions>& texts = pricing.texts;
  const size_t row = chunk.rows++;
  const Calculation& calculation = *columns.calculation;
  const size_t options = calculation.options.size();
  std::string& out = chunk.out;
  const size_t count = record.fields();
  // A short record reads as if its missing fields were empty.
  const size_t shown = std::min(count, columns.width);
  const size_t mark = out.size();
  if (!columns.json) {
    record.AppendFields(shown, out);
    for (size_t f = shown; f < columns.width; ++f) out += ',';
  } else {
    out += '{';
    for (size_t f = 0; f < columns.width; ++f) {
      out += columns.keys[f];
      AppendJsonString(out, f < shown ? record.Field(f) : std::string_view());
    }
  }
  if (count > columns.width) {
    AppendFailure(pricing, row,
                  std::to_string(static_cast<int>(ErrorNumber::DataEntryError)) + " " +
                      std::to_string(count) + " fields where the header has " +
                      std::to_string(columns.width));
    out += RecordEnd(columns);
    return;
  }
  for (size_t i = 0; i < options; ++i) {
    const int c = columns.column[i];
    texts[i] = c < 0                            ? std::string_view(columns.fixed[i])
               : static_cast<size_t>(c) < count ? record.Field(static_cast<size_t>(c))
                                                : std::string_view();
  }
  const CaseTexts answers(texts.data(), columns.answers);
  if (columns.schedule != nullptr) {
    const TapeSchedule& schedule = *columns.schedule;
    const auto field = [&](int c) {
      return c >= 0 && static_cast<size_t>(c) < count ? record.Field(static_cast<size_t>(c))
                                                      : std::string_view();
    };
    // The record leads each of its rows; a loan that fails keeps it once,
    // with its error, and none of its rows.
    std::string& lead = pricing.lead;
    lead.assign(out, mark, std::string::npos);
    out.resize(mark);
    const size_t start = chunk.out_size();
    std::string error;
    Caught(error, [&] {
      AppendScheduleRows(calculation, schedule, answers, field(schedule.extra_column),
                         field(schedule.start_column), RowLead{lead, columns.json}, chunk);
    });
    if (!error.empty() || chunk.out_size() == start) {
      chunk.CutOutTo(start);
      out += lead;
      if (error.empty()) {
        AppendNoResult(columns, out);
      } else {
        AppendFailure(pricing, row, error);
      }
      out += RecordEnd(columns);
    }
    return;
  }
  AppendFigures(pricing, row, out, [&](Result& result) {
    if (calculation.loan_steps == nullptr || pricing.columns.adds_figures) {
      calculation.compute(answers, result);
      return true;
    }
    // Its figures wait for its loan's rows, run with the chunk's others.
    LoanBatch& batch = pricing.batch;
    bool batched = false;
    try {
      batched = calculation.loan_steps->read(answers, batch.Open());
    } catch (...) {
      batch.Drop();
      throw;
    }
    if (!batched) {
      batch.Drop();
      calculation.compute(answers, result);
      return true;
    }
    batch.Keep(row, out.size());
    return false;
  });
  out += RecordEnd(columns);
}

void PriceRecord(void* context, const RecordParser& record) {
  PriceFields(*static_cast<Pricing*>(context), ParsedRecord{record});
}

// The first byte from `from` on that ends a field (a comma, CR or LF), or
// `end`: sixteen bytes at a time where there are sixteen.
const char* FieldEnd(const char* from, const char* end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i ends =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, comma),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    if (mask != 0) return from + std::countr_zero(mask);
  }
#endif
  for (; from != end; ++from) {
    if (*from == ',' || *from == '\r' || *from == '\n') break;
  }
  return from;
}

// Records without a quote anywhere, as libcsv reads them: a CR or an LF ends
// a record, an empty line is no record, the fields are the bytes between
// the commas, and nothing can be malformed.
void PriceUnquoted(Pricing& pricing, std::string_view bytes, std::vector<std::string_view>& split) {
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
    for (;;) {
      c = FieldEnd(field, end);
      split.emplace_back(field, static_cast<size_t>(c - field));
      if (c == end || *c != ',') break;
      field = c + 1;
    }
    PriceFields(pricing, SplitRecord{std::string_view(at, static_cast<size_t>(c - at)), split});
    at = c == end ? end : c + 1;
  }
}

}  // namespace

void PriceChunk(const TapeColumns& columns, TapeChunk& chunk, TapeWorker& worker) {
  worker.result.with_rows = false;
  worker.result.wanted = columns.figures.wanted;
  worker.batch.Clear();
  Pricing pricing{columns, chunk, worker.result, worker.texts, worker.batch, worker.lead};
  if (chunk.too_long > 0) {
    // Its fields are not read: the row has them empty.
    ++chunk.rows;
    if (!columns.json) {
      chunk.out.append(columns.width - 1, ',');
    } else {
      chunk.out += '{';
      for (const std::string& key : columns.keys) chunk.out.append(key).append("\"\"");
    }
    AppendFailure(pricing, 0,
                  std::to_string(static_cast<int>(ErrorNumber::DataEntryError)) +
                      " record longer than 1 MiB (" + std::to_string(chunk.too_long) + " bytes)");
    chunk.out += RecordEnd(columns);
  } else if (chunk.in.find('"') == std::string::npos) {
    PriceUnquoted(pricing, chunk.in, worker.split);
  } else {
    size_t records = 0;
    if (!worker.parser.Parse(chunk.in, PriceRecord, &pricing, records)) {
      chunk.error = "malformed CSV in the record on line " +
                    std::to_string(LineOfRecord(chunk.in, records, chunk.first_line));
    }
  }
  FinishLoans(pricing);
  if (chunk.failed > 0) {
    chunk.first_failed_line = LineOfRecord(chunk.in, pricing.first_failed_record, chunk.first_line);
  }
}

}  // namespace debtrix
