// Writing the command line's output: every write checked, a closed pipe
// told apart from a failure, and a single result held back until its
// calculation has succeeded.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "cli/removal_on_signal.h"

namespace debtrix {

enum class WriteStatus { Ok, PipeClosed, Failed };

// All of `bytes` to `fd`, through short writes and interruptions. On
// Failed, errno tells why.
WriteStatus WriteAll(int fd, std::string_view bytes);

// Where output goes: standard output, or a file given by -o. A file is
// never written in place: the output goes to a new file beside it
// (".NAME.debtrix-XXXXXX", made exclusively), which Commit flushes to the
// disk and renames over NAME, so NAME holds either what it held before or
// the whole output, whatever two runs at once, a full disk or a signal do.
// Without Commit (a failure, an early return) the new file is removed, and
// so it is when SIGINT, SIGTERM or SIGHUP ends the program. A file that is
// not a regular one (/dev/null, a FIFO) is written in place.
//
//   Destination out("priced.csv");
//   if (!out.Open()) ...;                 // errno tells why
//   out.Write(bytes); out.Write(more);    // priced.csv untouched so far
//   if (out.Commit() != WriteStatus::Ok) ...;  // now it holds the output
class Destination {
 public:
  explicit Destination(std::string path) : path_(std::move(path)) {}
  ~Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  bool to_stdout() const { return path_.empty() || path_ == "-"; }
  // "standard output" or the file's name, for messages.
  std::string Name() const;
  // False (errno set) when the output cannot be made. Until it is open,
  // nothing can be written.
  bool Open();
  bool is_open() const { return fd_ >= 0; }
  // Failed with errno EBADF when not open.
  WriteStatus Write(std::string_view bytes);
  // Makes the output final: a file is flushed and put in place of the
  // target; a failure then (a full disk found late) is Failed and leaves
  // the target as it was. Not open afterwards.
  WriteStatus Commit();

 private:
  // Removes the new file, if any (errno kept).
  void Discard();
  void LetGoOfReplacedPages(const struct stat& found);

  std::string path_;
  std::string target_;  // the file replaced: path_ with a link followed
  std::string temp_;    // the new file, while it exists
  int fd_ = -1;
  // Bytes written, and those handed to the disk so far (a new file only).
  static constexpr size_t kFlushEvery = size_t{8} << 20;
  // A replaced file this long has its cached pages let go of early.
  static constexpr off_t kLetGoFrom = off_t{8} << 20;
  size_t written_ = 0, flushed_ = 0;
  RemovalOnSignal removal_;
  std::thread releasing_;  // the replaced file's cached pages let go of
};

// Output held back until the end: in memory, moved to an unnamed temporary
// file whenever more than kHoldInMemory bytes are waiting, so a long
// schedule needs no more memory than a short one.
class HeldOutput {
 public:
  static constexpr size_t kHoldInMemory = size_t{4} << 20;

  HeldOutput() { buffer_.reserve(kHoldInMemory + 4096); }
  ~HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  // Append here, then call Spill now and then.
  std::string& buffer() { return buffer_; }
  // Moves the buffer to the temporary file once it is large; false (errno
  // set) when that fails.
  bool Spill();
  // Everything held, to the destination.
  WriteStatus CopyTo(Destination& destination);

 private:
  std::string buffer_;
  std::FILE* spill_ = nullptr;
};

}  // namespace debtrix
