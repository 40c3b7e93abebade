// Pricing the records of a loan tape: which column holds which answer, and
// each record's output record.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/report/result.h"
#include "cli/table/calculation.h"
#include "cli/table/figure_choice.h"
#include "cli/tape/tape_chunk.h"
#include "cli/tape/tape_reader.h"
#include "cli/tape/tape_schedule.h"

namespace debtrix {

// Where each answer of the calculation comes from: a column of the tape,
// or a fixed text (an option given on the command line, or empty for an
// answer the loan analysis leaves out).
struct TapeColumns {
  const Calculation* calculation = nullptr;
  size_t width = 0;                       // columns in the header
  std::array<int, kMaxOptions> column{};  // -1: the fixed text
  std::array<std::string, kMaxOptions> fixed;
  size_t answers = 0;    // the texts compute is handed (without an absent stand-in's)
  FigureChoice figures;  // the figure columns written
  // A tape of schedules: each record's rows in place of its figures.
  const TapeSchedule* schedule = nullptr;
  // JSON lines (SetJsonLines): each record an object, keyed by the names.
  bool json = false;
  std::vector<std::string> keys;         // the input's: "name": (after a comma but the first)
  std::vector<std::string> result_keys;  // ,"name": of the figures or the schedule's columns

  // The columns after the record's own and before the error.
  size_t result_columns() const {
    return schedule != nullptr ? schedule->columns.size() : figures.count;
  }
  // An option that adds figures has a column or a value (a home's costs):
  // each record is then computed whole, never in a batch of loans' rows.
  bool adds_figures = false;
};

// Matches the header's names to the options. Throws UsageError when an
// answer has neither a column nor an option, or both, or when a stand-in
// (balance's after) is there beside what it stands in for. Every figure is
// written unless `figures` names some.
TapeColumns MatchColumns(const Calculation& calculation, const std::vector<std::string>& header,
                         const std::vector<std::pair<std::string_view, std::string>>& defaults,
                         const FigureChoice* figures = nullptr);

// Writes JSON lines in place of CSV: one object a record, its members the
// input's columns (texts, as read), the figures (numbers; null where a
// record failed) or the schedule's columns, and "error" (null, or the
// error's text); no header. After the schedule is set.
void SetJsonLines(TapeColumns& columns, const std::vector<std::string>& header);

// The output header (none for JSON lines): the input's names, the figures (or the schedule's
// columns), "error".
void AppendTapeHeader(const TapeColumns& columns, const std::vector<std::string>& header,
                      std::string& out);

// The loans of a chunk's records whose figures wait for their rows, run
// together once the chunk is read: each record's place in the chunk and
// where its figure columns go in its output.
struct LoanBatch {
  std::vector<LoanCase> cases;
  std::vector<Loan> loans;     // each case's loan
  std::vector<int64_t> stops;  // and the row its rows run to
  std::vector<size_t> records;
  std::vector<size_t> at;
  std::vector<Outcome<Totals>> totals;
  std::string spliced;  // the output with the figures put in

  // The next case is read in place: Open gives a fresh one at the end,
  // which Keep adds to the batch (with its record and where its figures go)
  // and Drop gives up. The loans and their stops are taken from the cases
  // when the rows run (copied at once, the case just written would wait on
  // its own stores).
  LoanCase& Open() { return cases.emplace_back(); }
  void Keep(size_t record, size_t offset) {
    records.push_back(record);
    at.push_back(offset);
  }
  void Drop() { cases.pop_back(); }
  void Clear() {
    cases.clear();
    loans.clear();
    stops.clear();
    records.clear();
    at.clear();
  }
};

// What one pricing thread keeps from record to record.
struct TapeWorker {
  RecordParser parser;
  Result result;
  std::vector<std::string_view> split;  // the fields of a record without quotes
  // The answers' texts of a record (kept here: filling a fresh array for
  // every record costs more than the record's other bookkeeping).
  std::array<std::string_view, kMaxOptions> texts;
  LoanBatch batch;
  std::string lead;  // a schedule's record, which leads each of its rows
};

// Parses and prices every record of the chunk into chunk.out; a malformed
// record sets chunk.error and ends the chunk there.
void PriceChunk(const TapeColumns& columns, TapeChunk& chunk, TapeWorker& worker);

}  // namespace debtrix
