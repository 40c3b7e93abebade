// The line printer behind the terminal platform: the system's spooler (`lp`)
// or a file or device named on the command line.
//
// The program sends code page 437 bytes; they go out as UTF-8 text, CR and
// LF passed through as they are. A job begins with the first Put after the
// last EndJob (or the start) and EndJob hands it over. Output is buffered a
// line at a time, so a failed write shows in the status of the Put that ends
// the line, or of EndJob. A job that fails is closed at once; the next Put
// starts a new one.
//
// Nothing the printer does can hold the program up for good: writes do not
// block, and a printer that takes no byte for the printer time-out, or a
// spooler that has not ended that long after its job was handed over, is
// a printer that does not answer (the spooler is then killed and reaped).
//
//   no progress for the time-out, lp not ending      -> TimeOut
//     (a named pipe that nobody has open included)
//   cannot start lp, cannot open the file            -> IoError
//     (a missing folder, a directory, no permission)
//   a write fails for want of space (ENOSPC, EDQUOT) -> PaperOut
//   any other write failure, lp ending non-zero      -> IoError
//     (a file past the size limit included: EFBIG, not SIGXFSZ)
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform.h"
#include "ui/screen.h"

namespace debtrix {

// How long the printer may make no progress before it counts as not
// answering. The environment variable, in milliseconds, shortens it for
// tests.
inline constexpr std::chrono::milliseconds kPrinterTimeout{10'000};
inline constexpr const char* kPrinterTimeoutVariable = "DEBTRIX_PRINTER_TIMEOUT_MS";
inline constexpr std::chrono::milliseconds kLongestPrinterTimeout{86'400'000};  // a day
// kPrinterTimeout, or the variable's value when it is a whole number of
// milliseconds from 1 to kLongestPrinterTimeout written in digits alone
// ("250"; not "+250", " 250", "2.5e2" or "0").
std::chrono::milliseconds PrinterTimeout();

// What a wait for the printer watches besides the printer: descriptors
// polled for input (a signal pipe, the terminal), and a check made before
// the wait and whenever one of them is ready. When the check returns true
// the program is ending: the job is handed over as it stands, without
// waiting for anything, and the call in progress fails.
struct PrinterWatch {
  std::vector<int> fds;
  std::function<bool()> ending;
};

class Printer {
 public:
  Printer();
  virtual ~Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  PrinterStatus Put(uint8_t character);
  PrinterStatus EndJob();
  // The 25 rows of the screen as one job of their own: each row's 80
  // characters (character 0 as a space) followed by CR LF.
  PrinterStatus PrintScreenImage(const Screen& screen);

  bool job_open() const { return open_; }

  void set_watch(PrinterWatch watch) { watch_ = std::move(watch); }

 protected:
  enum class Wait { Ready, TimedOut, Ending };

  // Derived classes end an open job in their destructor (FinishOpenJob).
  void FinishOpenJob();
  // Writes all of it to a descriptor set not to block, waiting while the
  // device makes progress. TimeOut after the time-out without progress.
  PrinterStatus WriteAll(int fd, std::string_view bytes);
  // Waits until fd (ignored when negative) is ready for events, or until
  // `until`, watching the watch meanwhile.
  Wait WaitFor(int fd, short events, std::chrono::steady_clock::time_point until);
  std::chrono::milliseconds timeout() const { return timeout_; }
  // A wait has seen the program ending; no wait waits from then on.
  bool program_ending() const { return ending_; }

 private:
  virtual PrinterStatus OpenJob() = 0;
  virtual PrinterStatus WriteJob(std::string_view bytes) = 0;
  virtual PrinterStatus CloseJob() = 0;
  // After a failed write: the job is given up, nothing waited for.
  virtual void AbandonJob() = 0;

  PrinterStatus Flush();

  std::string buffer_;
  bool open_ = false;
  std::chrono::milliseconds timeout_;
  PrinterWatch watch_;
  bool ending_ = false;
};

// The screen image as the printer receives it, in code page 437.
std::string ScreenImage(const Screen& screen);

// How a failed write() reads as a printer status.
PrinterStatus StatusOfWriteError(int error_number);

// Each job is one run of the spooler, fed through a pipe on its standard
// input. The spooler inherits the environment, so PRINTER and LPDEST pick
// the destination as usual; its own output is discarded. A job is handed
// over when the spooler has ended; one that has not ended after the
// time-out is killed, with its process group.
class SpoolerPrinter final : public Printer {
 public:
  explicit SpoolerPrinter(std::vector<std::string> command = {"lp"});
  ~SpoolerPrinter() override;

 private:
  PrinterStatus OpenJob() override;
  PrinterStatus WriteJob(std::string_view bytes) override;
  PrinterStatus CloseJob() override;
  void AbandonJob() override;
  void KillSpooler();

  std::vector<std::string> command_;
  int pipe_fd_ = -1;
  pid_t child_ = -1;
};

// Each job is appended to the file (created 0644 if missing), which is
// opened for the job and closed at its end. A device or named pipe that
// stops taking bytes times out like the spooler; a named pipe's job is
// handed over once its reader has read all of it.
class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path);
  ~FilePrinter() override;

 private:
  PrinterStatus OpenJob() override;
  PrinterStatus WriteJob(std::string_view bytes) override;
  PrinterStatus CloseJob() override;
  void AbandonJob() override;
  PrinterStatus WaitUntilRead(int fd);

  std::string path_;
  int fd_ = -1;
};

}  // namespace debtrix
