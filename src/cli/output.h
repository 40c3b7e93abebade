// Writing the command line's output: every write checked, a closed pipe
// told apart from a failure, and a single result held back until its
// calculation has succeeded.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace debtrix {

enum class WriteStatus { Ok, PipeClosed, Failed };

// All of `bytes` to `fd`, through short writes and interruptions. On
// Failed, errno tells why.
WriteStatus WriteAll(int fd, std::string_view bytes);

// Where output goes: standard output, or a file given by -o (created or
// truncated when opened).
class Destination {
 public:
  explicit Destination(std::string path) : path_(std::move(path)) {}
  ~Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  bool to_stdout() const { return path_.empty() || path_ == "-"; }
  // "standard output" or the file's name, for messages.
  std::string Name() const;
  // False (errno set) when the file cannot be opened.
  bool Open();
  WriteStatus Write(std::string_view bytes) { return WriteAll(fd_, bytes); }
  // Closes a file; a failure then (a full disk found late) is Failed.
  WriteStatus Close();

 private:
  std::string path_;
  int fd_ = 1;
  bool open_file_ = false;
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
