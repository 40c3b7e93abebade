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
//   cannot start lp, cannot open the file            -> TimeOut
//     (a named pipe that nobody reads included)
//   a write fails for want of space (ENOSPC, EDQUOT) -> PaperOut
//   any other write failure, lp ending non-zero      -> IoError
//     (a file past the size limit included: EFBIG, not SIGXFSZ)
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform.h"
#include "ui/screen.h"

namespace debtrix {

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

 protected:
  // Derived classes end an open job in their destructor (FinishOpenJob).
  void FinishOpenJob();

 private:
  virtual PrinterStatus OpenJob() = 0;
  virtual PrinterStatus WriteJob(std::string_view bytes) = 0;
  virtual PrinterStatus CloseJob() = 0;

  PrinterStatus Flush();

  std::string buffer_;
  bool open_ = false;
};

// The screen image as the printer receives it, in code page 437.
std::string ScreenImage(const Screen& screen);

// How a failed write() reads as a printer status.
PrinterStatus StatusOfWriteError(int error_number);

// Each job is one run of the spooler, fed through a pipe on its standard
// input. The spooler inherits the environment, so PRINTER and LPDEST pick
// the destination as usual; its own output is discarded.
class SpoolerPrinter final : public Printer {
 public:
  explicit SpoolerPrinter(std::vector<std::string> command = {"lp"});
  ~SpoolerPrinter() override;

 private:
  PrinterStatus OpenJob() override;
  PrinterStatus WriteJob(std::string_view bytes) override;
  PrinterStatus CloseJob() override;

  std::vector<std::string> command_;
  int pipe_fd_ = -1;
  pid_t child_ = -1;
};

// Each job is appended to the file (created 0644 if missing), which is
// opened for the job and closed at its end.
class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path);
  ~FilePrinter() override;

 private:
  PrinterStatus OpenJob() override;
  PrinterStatus WriteJob(std::string_view bytes) override;
  PrinterStatus CloseJob() override;

  std::string path_;
  int fd_ = -1;
};

}  // namespace debtrix
