#include "ui/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "ui/cp437.h"

extern char** environ;

namespace debtrix {
namespace {

// A line at a time reaches the device; a long line without an end is
// written once it passes this size.
constexpr size_t kFlushSize = 4096;

struct Utf8Glyph {
  std::array<char, 4> bytes{};
  uint8_t length = 0;
};

// Every byte the program sends, as the UTF-8 of its glyph; CR and LF stay
// line ends and character 0 prints as a space.
const std::array<Utf8Glyph, 256> kPrinted = [] {
  std::array<Utf8Glyph, 256> table{};
  for (int c = 0; c < 256; ++c) {
    std::string utf8;
    if (c == '\r' || c == '\n') {
      utf8.push_back(static_cast<char>(c));
    } else {
      AppendUtf8(utf8, c == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
    for (size_t i = 0; i < utf8.size(); ++i) table[c].bytes[i] = utf8[i];
    table[c].length = static_cast<uint8_t>(utf8.size());
  }
  return table;
}();

using Clock = std::chrono::steady_clock;

void SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A descriptor that becomes readable when the process ends, or -1 where the
// system has none.
int ProcessFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  return -1;
#endif
}

// Without a process descriptor the wait for the spooler looks this often,
// and so does the wait for a named pipe's reader.
constexpr auto kChildPollInterval = std::chrono::milliseconds(20);

}  // namespace

std::chrono::milliseconds PrinterTimeout() {
  const char* text = std::getenv(kPrinterTimeoutVariable);
  if (text == nullptr || *text == '\0') return kPrinterTimeout;
  // Digits alone: a sign, a space or a figure past the limit (which could
  // run the clock's deadline arithmetic out of range) leaves the default.
  int64_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kPrinterTimeout;
    value = value * 10 + (*c - '0');
    if (value > kLongestPrinterTimeout.count()) return kPrinterTimeout;
  }
  return value > 0 ? std::chrono::milliseconds(value) : kPrinterTimeout;
}

PrinterStatus StatusOfWriteError(int error_number) {
  return error_number == ENOSPC || error_number == EDQUOT ? PrinterStatus::PaperOut
                                                          : PrinterStatus::IoError;
}

std::string ScreenImage(const Screen& screen) {
  std::string image;
  image.reserve(Screen::kRows * (Screen::kColumns + 2));
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const uint8_t character = screen.At(row, column).character;
      image.push_back(character == 0 ? ' ' : static_cast<char>(character));
    }
    image += "\r\n";
  }
  return image;
}

Printer::Printer() : timeout_(PrinterTimeout()) {
  // A spooler that has gone away, or a file grown past the size limit, must
  // show as a failed write, not end the program.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  buffer_.reserve(kFlushSize + 4);
}

PrinterStatus Printer::Put(uint8_t character) {
  if (!open_) {
    const PrinterStatus status = OpenJob();
    if (status != PrinterStatus::Ok) return status;
    open_ = true;
  }
  const Utf8Glyph& glyph = kPrinted[character];
  buffer_.append(glyph.bytes.data(), glyph.length);
  if (character == '\n' || buffer_.size() >= kFlushSize) return Flush();
  return PrinterStatus::Ok;
}

PrinterStatus Printer::Flush() {
  if (buffer_.empty()) return PrinterStatus::Ok;
  const PrinterStatus status = WriteJob(buffer_);
  buffer_.clear();
  if (status != PrinterStatus::Ok) {
    // The job is lost; what the device says on closing adds nothing.
    open_ = false;
    AbandonJob();
  }
  return status;
}

Printer::Wait Printer::WaitFor(int fd, short events, Clock::time_point until) {
  if (ending_ || (watch_.ending && watch_.ending())) {
    ending_ = true;
    return Wait::Ending;
  }
  std::vector<pollfd> fds;
  fds.reserve(watch_.fds.size() + 1);
  fds.push_back({fd, events, 0});
  for (int watched : watch_.fds) fds.push_back({watched, POLLIN, 0});
  for (;;) {
    const auto now = Clock::now();
    if (now >= until) return Wait::TimedOut;
    // Rounded up, so that the wait does not end a little early and spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left));
    if (ready < 0 && errno != EINTR && errno != EAGAIN) return Wait::TimedOut;
    if (ready <= 0) continue;
    bool watched_ready = false;
    for (size_t i = 1; i < fds.size(); ++i) watched_ready |= fds[i].revents != 0;
    if (watched_ready && watch_.ending && watch_.ending()) {
      ending_ = true;
      return Wait::Ending;
    }
    if (fds[0].revents != 0) return Wait::Ready;
    if (watched_ready && !watch_.ending) {
      // Nobody to ask about them: stop watching.
      fds.resize(1);
    }
  }
}

PrinterStatus Printer::WriteAll(int fd, std::string_view bytes) {
  auto until = Clock::now() + timeout_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      until = Clock::now() + timeout_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return StatusOfWriteError(errno);
    // The device takes no more for now: wait for room, or for the time-out.
    if (WaitFor(fd, POLLOUT, until) != Wait::Ready) return PrinterStatus::TimeOut;
  }
  return PrinterStatus::Ok;
}

PrinterStatus Printer::EndJob() {
  if (!open_) return PrinterStatus::Ok;
  const PrinterStatus status = Flush();
  if (status != PrinterStatus::Ok) return status;
  open_ = false;
  return CloseJob();
}

void Printer::FinishOpenJob() {
  if (open_) EndJob();
}

PrinterStatus Printer::PrintScreenImage(const Screen& screen) {
  EndJob();
  for (char c : ScreenImage(screen)) {
    const PrinterStatus status = Put(static_cast<uint8_t>(c));
    if (status != PrinterStatus::Ok) return status;
  }
  return EndJob();
}

// --- the spooler -----------------------------------------------------------

SpoolerPrinter::SpoolerPrinter(std::vector<std::string> command) : command_(std::move(command)) {
  // An ignored SIGCHLD, inherited from whoever started us, would have the
  // spooler reaped unseen and every job end in a failed wait.
  struct sigaction child {};
  if (::sigaction(SIGCHLD, nullptr, &child) == 0 &&
      (child.sa_handler == SIG_IGN || (child.sa_flags & SA_NOCLDWAIT) != 0)) {
    child = {};
    child.sa_handler = SIG_DFL;
    sigemptyset(&child.sa_mask);
    ::sigaction(SIGCHLD, &child, nullptr);
  }
}

SpoolerPrinter::~SpoolerPrinter() {
  FinishOpenJob();
}

PrinterStatus SpoolerPrinter::OpenJob() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return PrinterStatus::IoError;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  // The spooler gets the default signal actions and its own process group,
  // so that a hang-up of our terminal does not cut a job short.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  argv.reserve(command_.size() + 1);
  for (std::string& word : command_) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (error != 0) {
    ::close(fds[1]);
    return PrinterStatus::IoError;
  }
  SetNonBlocking(fds[1]);
  pipe_fd_ = fds[1];
  child_ = pid;
  return PrinterStatus::Ok;
}

PrinterStatus SpoolerPrinter::WriteJob(std::string_view bytes) {
  return WriteAll(pipe_fd_, bytes);
}

PrinterStatus SpoolerPrinter::CloseJob() {
  if (pipe_fd_ >= 0) ::close(pipe_fd_);
  pipe_fd_ = -1;
  if (child_ < 0) return PrinterStatus::IoError;
  const int process_fd = ProcessFd(child_);
  const auto until = Clock::now() + timeout();
  PrinterStatus status = PrinterStatus::TimeOut;
  for (;;) {
    int wait_status = 0;
    const pid_t waited = ::waitpid(child_, &wait_status, WNOHANG);
    if (waited < 0 && errno == EINTR) continue;
    if (waited < 0) {
      status = PrinterStatus::IoError;
      child_ = -1;
      break;
    }
    if (waited == child_) {
      const bool succeeded = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
      status = succeeded ? PrinterStatus::Ok : PrinterStatus::IoError;
      child_ = -1;
      break;
    }
    const auto now = Clock::now();
    if (now >= until) break;
    const Wait wait = process_fd >= 0 ? WaitFor(process_fd, POLLIN, until)
                                      : WaitFor(-1, 0, std::min(until, now + kChildPollInterval));
    if (wait == Wait::Ending) {
      // The program ends: the spooler goes on with the job on its own.
      child_ = -1;
      break;
    }
  }
  if (process_fd >= 0) ::close(process_fd);
  if (child_ >= 0) KillSpooler();  // it did not end in time
  return status;
}

void SpoolerPrinter::KillSpooler() {
  // Its own process group: whatever it started goes with it.
  ::kill(-child_, SIGKILL);
  ::kill(child_, SIGKILL);
  while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

void SpoolerPrinter::AbandonJob() {
  if (pipe_fd_ >= 0) ::close(pipe_fd_);
  pipe_fd_ = -1;
  if (child_ < 0) return;
  if (program_ending()) {
    child_ = -1;  // it goes on with what it has on its own
  } else {
    KillSpooler();
  }
}

// --- a file or device --------------------------------------------------------

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

FilePrinter::~FilePrinter() {
  FinishOpenJob();
}

PrinterStatus FilePrinter::OpenJob() {
  // Opened and written without blocking: a pipe nobody has open is a
  // printer that does not answer, one that stops reading times out.
  int fd;
  do {
    fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENXIO ? PrinterStatus::TimeOut : PrinterStatus::IoError;
  fd_ = fd;
  return PrinterStatus::Ok;
}

PrinterStatus FilePrinter::WriteJob(std::string_view bytes) {
  return WriteAll(fd_, bytes);
}

PrinterStatus FilePrinter::CloseJob() {
  const int fd = fd_;
  fd_ = -1;
  struct stat info {};
  const PrinterStatus status =
      ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) ? WaitUntilRead(fd) : PrinterStatus::Ok;
  // Some file systems report a full disk only when the file is closed.
  if (::close(fd) != 0 && errno != EINTR && status == PrinterStatus::Ok)
    return StatusOfWriteError(errno);
  return status;
}

// A named pipe has the job once its reader has read all of it; a reader
// that stops reading is a printer that does not answer.
PrinterStatus FilePrinter::WaitUntilRead(int fd) {
  int left = 0;
  if (::ioctl(fd, FIONREAD, &left) != 0) return PrinterStatus::Ok;
  auto until = Clock::now() + timeout();
  while (left > 0) {
    const auto now = Clock::now();
    if (now >= until) return PrinterStatus::TimeOut;
    // Only an error is waited for: the reader gone, with bytes unread.
    switch (WaitFor(fd, 0, std::min(until, now + kChildPollInterval))) {
      case Wait::Ready:
        return PrinterStatus::IoError;
      case Wait::Ending:
        return PrinterStatus::TimeOut;
      case Wait::TimedOut:
        break;
    }
    int still_left = 0;
    if (::ioctl(fd, FIONREAD, &still_left) != 0) return PrinterStatus::Ok;
    if (still_left < left) until = Clock::now() + timeout();
    left = still_left;
  }
  return PrinterStatus::Ok;
}

void FilePrinter::AbandonJob() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace debtrix
