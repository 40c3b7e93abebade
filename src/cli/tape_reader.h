// Cuts a loan tape's CSV into chunks of whole records without parsing it,
// so that the records can be parsed where they are priced: a line end ends
// a record unless it stands inside quotes (every quote toggles, so a doubled
// quote inside a quoted field keeps the state). The header record is parsed
// here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tape_chunk.h"

struct csv_parser;

namespace debtrix {

class TapeReader {
 public:
  // `next_chunk` gives an empty chunk to fill (nullptr: stop reading);
  // `full_chunk` takes a filled one.
  TapeReader(int fd, std::function<TapeChunk*()> next_chunk,
             std::function<void(TapeChunk*)> full_chunk);

  // Reads the header record; false when the input ends before it, cannot
  // be read or is malformed there (error() tells).
  bool ReadHeader(std::vector<std::string>& header);
  // Reads the rest, handing on every chunk (the last one maybe short).
  // False when reading failed (error() tells).
  bool ReadRecords();
  const std::string& error() const { return error_; }

 private:
  // Reads the next block; false at the end of the input or on an error.
  bool ReadBlock();
  // The offset just past the next record end in the block from `at`, or
  // npos when the block ends first.
  size_t NextRecordEnd(size_t at);

  int fd_;
  std::function<TapeChunk*()> next_chunk_;
  std::function<void(TapeChunk*)> full_chunk_;
  std::string block_;
  size_t block_used_ = 0;
  bool in_quotes_ = false;
  bool after_cr_ = false;  // the last byte scanned was a CR outside quotes
  size_t line_ = 1;
  std::string error_;
};

// Parses CSV records with libcsv in strict mode, fields kept byte for byte
// (no blanks trimmed), and hands on each record's fields.
class RecordParser {
 public:
  RecordParser();
  ~RecordParser();
  RecordParser(const RecordParser&) = delete;
  RecordParser& operator=(const RecordParser&) = delete;

  using OnRecord = void (*)(void* context, const RecordParser& parser);

  // Parses `bytes` to their end (whole records). False when the CSV is
  // malformed; `records` tells how many records were handed on.
  bool Parse(std::string_view bytes, OnRecord on_record, void* context, size_t& records);

  size_t fields() const { return ends_.size(); }
  std::string_view Field(size_t f) const {
    const size_t begin = f == 0 ? 0 : ends_[f - 1];
    return std::string_view(bytes_).substr(begin, ends_[f] - begin);
  }

 private:
  static void FieldEnd(void* data, size_t length, void* self);
  static void RecordEnd(int terminator, void* self);

  ::csv_parser* parser_;
  std::string bytes_;
  std::vector<size_t> ends_;
  OnRecord on_record_ = nullptr;
  void* context_ = nullptr;
  size_t records_ = 0;
};

}  // namespace debtrix
