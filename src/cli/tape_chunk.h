// A run of whole loan-tape records, as the splitter hands them to a worker:
// the input bytes, and the CSV the worker writes for them.
#pragma once

#include <cstddef>
#include <string>

namespace debtrix {

struct TapeChunk {
  // A chunk is handed on at the first record end past this size.
  static constexpr size_t kBytes = size_t{64} << 10;

  size_t index = 0;       // its place in the tape
  size_t first_line = 0;  // the input line its first record starts on
  std::string in;         // whole records, as read
  std::string out;        // the output records
  bool any_failed = false;
  std::string error;  // malformed CSV: the records before it are in `out`

  void Clear() {
    in.clear();
    out.clear();
    any_failed = false;
    error.clear();
  }
};

}  // namespace debtrix
