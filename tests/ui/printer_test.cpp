#include "ui/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "ui/cp437.h"

namespace debtrix {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text, bool executable = false) {
  std::ofstream(path, std::ios::binary) << text;
  if (executable) fs::permissions(path, fs::perms::owner_all);
}

// Sends code page 437 bytes; the first status other than Ok, or Ok.
PrinterStatus PutAll(Printer& printer, std::string_view bytes) {
  for (char c : bytes) {
    const PrinterStatus status = printer.Put(static_cast<uint8_t>(c));
    if (status != PrinterStatus::Ok) return status;
  }
  return PrinterStatus::Ok;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "debtrix-printer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const char* path = std::getenv("PATH");
    old_path_ = path != nullptr ? path : "/usr/bin:/bin";
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv(kPrinterTimeoutVariable);
    fs::remove_all(dir_);
  }

  // A spooler named lp first on PATH that runs `body` (sh), having noted
  // its pid in dir_/lp.pid.
  void InstallSpoolerScript(const std::string& body) {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    WriteFile(bin / "lp", "#!/bin/sh\necho $$ > \"" + (dir_ / "lp.pid").string() + "\"\n" + body,
              true);
    ::setenv("PATH", (bin.string() + ":" + old_path_).c_str(), 1);
  }
  pid_t PidIn(const std::string& name) const {
    return static_cast<pid_t>(std::atoi(ReadFile(dir_ / name).c_str()));
  }

  // A spooler named lp first on PATH: each run records its arguments, the
  // LPDEST it was given and its standard input in jobN/, then exits with
  // `exit_status`.
  void InstallFakeSpooler(int exit_status, bool reads_input = true) {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    std::string script =
        "#!/bin/sh\n"
        "jobs=\"" +
        (dir_ / "jobs").string() +
        "\"\n"
        "mkdir -p \"$jobs\"\n"
        "out=\"$jobs/job$(ls \"$jobs\" | wc -l | tr -d ' ')\"\n"
        "mkdir \"$out\"\n"
        "printf '%s\\n' \"$(basename \"$0\")\" \"$@\" > \"$out/argv\"\n"
        "printf '%s' \"${LPDEST-unset}\" > \"$out/lpdest\"\n";
    script += reads_input ? "cat > \"$out/stdin\"\n" : "";
    script += "exit " + std::to_string(exit_status) + "\n";
    WriteFile(bin / "lp", script, true);
    ::setenv("PATH", (bin.string() + ":" + old_path_).c_str(), 1);
  }

  int JobCount() const {
    if (!fs::exists(dir_ / "jobs")) return 0;
    return static_cast<int>(std::distance(fs::directory_iterator(dir_ / "jobs"), {}));
  }
  fs::path Job(int n) const { return dir_ / "jobs" / ("job" + std::to_string(n)); }

  fs::path dir_;
  std::string old_path_;
};

TEST_F(PrinterTest, FileGetsUtf8WithCrLfAppendedJobAfterJob) {
  const fs::path file = dir_ / "printout.txt";
  WriteFile(file, "earlier\n");
  FilePrinter printer(file.string());

  EXPECT_EQ(PutAll(printer, "PMT  \xc9\xcd\xbb $1,000.00\r\n"), PrinterStatus::Ok);
  EXPECT_TRUE(printer.job_open());
  // Character 0 prints as a blank.
  EXPECT_EQ(PutAll(printer, "\x10\x1b\x18"), PrinterStatus::Ok);
  EXPECT_EQ(printer.Put(0), PrinterStatus::Ok);
  EXPECT_EQ(PutAll(printer, " ends without a line end"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  EXPECT_FALSE(printer.job_open());
  EXPECT_EQ(PutAll(printer, "second job\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);

  EXPECT_EQ(ReadFile(file),
            "earlier\n"
            "PMT  ╔═╗ $1,000.00\r\n"
            "►←↑  ends without a line end"
            "second job\r\n");
}

TEST_F(PrinterTest, FileIsCreatedReadableByAll) {
  const fs::path file = dir_ / "new.txt";
  const mode_t old_mask = ::umask(022);
  FilePrinter printer(file.string());
  EXPECT_EQ(PutAll(printer, "x\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  ::umask(old_mask);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(PrinterTest, ScreenImageIs25RowsOf80CharactersEachEndingInCrLf) {
  Screen screen;
  screen.SetCursor(4, 39);
  screen.Write(std::string_view("\xc9\xcd\xcd\xbb", 4));
  screen.SetCursor(23, 4);
  screen.WriteRun(0, 0x09, 9);  // a black bar slot holds character 0
  screen.SetCursor(23, 5);
  screen.Write("MAIN");

  const std::string image = ScreenImage(screen);
  ASSERT_EQ(image.size(), 25u * 82u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(image.substr(row * 82 + 80, 2), "\r\n") << row;
  EXPECT_EQ(image.find('\0'), std::string::npos);

  const fs::path file = dir_ / "screen.txt";
  FilePrinter printer(file.string());
  EXPECT_EQ(printer.PrintScreenImage(screen), PrinterStatus::Ok);
  EXPECT_FALSE(printer.job_open());

  const std::string blank(80, ' ');
  std::string expected;
  for (int row = 1; row <= 25; ++row) {
    std::string line = blank;
    if (row == 4) line = std::string(38, ' ') + "╔══╗" + std::string(38, ' ');
    if (row == 23) line = std::string(4, ' ') + "MAIN" + std::string(72, ' ');
    expected += line + "\r\n";
  }
  EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(PrinterTest, FullDeviceIsPaperOutAndTheNextJobTriesAgain) {
  FilePrinter printer("/dev/full");
  // Buffered until the line ends; the failed write shows on that Put.
  EXPECT_EQ(PutAll(printer, "abc\r"), PrinterStatus::Ok);
  EXPECT_EQ(printer.Put('\n'), PrinterStatus::PaperOut);
  EXPECT_FALSE(printer.job_open());
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);

  EXPECT_EQ(PutAll(printer, "no line end"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::PaperOut);

  Screen screen;
  EXPECT_EQ(printer.PrintScreenImage(screen), PrinterStatus::PaperOut);
}

// A printer file that cannot be opened is a device fault: nothing waited
// for it, it simply is not there to print on.
TEST_F(PrinterTest, FileThatCannotBeOpenedIsIoError) {
  fs::create_directories(dir_ / "a-directory");
  WriteFile(dir_ / "a-file", "");
  std::vector<fs::path> paths = {dir_ / "no-such-dir" / "out.txt", dir_ / "a-file" / "out.txt",
                                 dir_ / "a-directory"};
  // Root writes a read-only file all the same.
  if (::geteuid() != 0) {
    WriteFile(dir_ / "read-only.txt", "");
    fs::permissions(dir_ / "read-only.txt", fs::perms::owner_read);
    paths.push_back(dir_ / "read-only.txt");
  }
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    FilePrinter printer(path.string());
    EXPECT_EQ(printer.Put('a'), PrinterStatus::IoError);
    EXPECT_FALSE(printer.job_open());
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(printer.Put('a'), PrinterStatus::IoError);
  }
}

TEST_F(PrinterTest, PipeThatNobodyReadsIsTimeOutNotAHang) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FilePrinter printer(fifo.string());
  auto first = std::async(std::launch::async, [&] { return printer.Put('a'); });
  if (first.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    first.wait();
    ::close(release);
    FAIL() << "opening a pipe that nobody reads hangs";
  }
  EXPECT_EQ(first.get(), PrinterStatus::TimeOut);

  // With a reader the job goes through, and a slow reader holds the writes
  // up rather than failing them.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto received = std::async(std::launch::async, [reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::fcntl(reader, F_SETFL, 0);
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) all.append(buffer, n);
    return all;
  });
  const std::string line = std::string(998, 'x') + "\r\n";
  PrinterStatus status = PrinterStatus::Ok;
  for (int i = 0; i < 200 && status == PrinterStatus::Ok; ++i) status = PutAll(printer, line);
  EXPECT_EQ(status, PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  EXPECT_EQ(received.get().size(), 200u * line.size());
  ::close(reader);
}

// Prints a line longer than the file may grow, in a child of the test: the
// status it got, as the child's exit code (0 for IoError).
[[noreturn]] void PrintPastSizeLimit(const fs::path& file) {
  FilePrinter printer(file.string());
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 1024;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const PrinterStatus status = PutAll(printer, std::string(2000, 'x') + "\r\n");
  std::_Exit(status == PrinterStatus::IoError ? 0 : 10 + static_cast<int>(status));
}

TEST_F(PrinterTest, FilePastTheSizeLimitIsIoErrorNotADeadProgram) {
  EXPECT_EXIT(PrintPastSizeLimit(dir_ / "limited.txt"), ::testing::ExitedWithCode(0), "");
}

TEST(PrinterStatusOfWrite, SpaceShortageIsPaperOutEverythingElseIoError) {
  EXPECT_EQ(StatusOfWriteError(ENOSPC), PrinterStatus::PaperOut);
  EXPECT_EQ(StatusOfWriteError(EDQUOT), PrinterStatus::PaperOut);
  EXPECT_EQ(StatusOfWriteError(EPIPE), PrinterStatus::IoError);
  EXPECT_EQ(StatusOfWriteError(EIO), PrinterStatus::IoError);
}

TEST_F(PrinterTest, SpoolerRunsOnceForEachJobWithTheEnvironmentPassedOn) {
  InstallFakeSpooler(0);
  ::setenv("LPDEST", "office", 1);
  {
    SpoolerPrinter printer;
    EXPECT_EQ(JobCount(), 0) << "nothing runs before the first character";
    EXPECT_EQ(PutAll(printer, "PMT \xb0\xb1\xb2\r\n1 $5.00\r\n"), PrinterStatus::Ok);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    // EndJob waited for the spooler, so its record is complete now.
    ASSERT_EQ(JobCount(), 1);
    EXPECT_EQ(ReadFile(Job(0) / "stdin"), "PMT ░▒▓\r\n1 $5.00\r\n");

    Screen screen;
    screen.Write("Monthly payment");
    printer.PrintScreenImage(screen);
    ASSERT_EQ(JobCount(), 2);
    const std::string second = ReadFile(Job(1) / "stdin");
    EXPECT_EQ(second.size(), 25u * 82u);
    EXPECT_EQ(second.substr(0, 15), "Monthly payment");
  }
  // The spooler was started from an argument vector, no shell between.
  EXPECT_EQ(ReadFile(Job(0) / "argv"), "lp\n");
  EXPECT_EQ(ReadFile(Job(0) / "lpdest"), "office");
}

TEST_F(PrinterTest, OpenJobIsHandedOverWhenThePrinterGoes) {
  InstallFakeSpooler(0);
  {
    SpoolerPrinter printer;
    EXPECT_EQ(PutAll(printer, "half a schedule\r\n"), PrinterStatus::Ok);
  }
  ASSERT_EQ(JobCount(), 1);
  EXPECT_EQ(ReadFile(Job(0) / "stdin"), "half a schedule\r\n");
}

TEST_F(PrinterTest, SpoolerFailingIsIoError) {
  InstallFakeSpooler(1);
  SpoolerPrinter printer;
  EXPECT_EQ(PutAll(printer, "line\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::IoError);
}

TEST_F(PrinterTest, SpoolerGoneBeforeReadingIsIoErrorNotADeadProgram) {
  InstallFakeSpooler(0, /*reads_input=*/false);
  SpoolerPrinter printer;
  // More than a pipe holds, so the writes must meet the closed pipe.
  const std::string line(1000, 'x');
  PrinterStatus status = PrinterStatus::Ok;
  for (int i = 0; i < 200 && status == PrinterStatus::Ok; ++i) {
    status = PutAll(printer, line + "\r\n");
  }
  EXPECT_EQ(status, PrinterStatus::IoError);
  EXPECT_FALSE(printer.job_open());
}

TEST_F(PrinterTest, SpoolerSucceedsWhenStartedWithChildSignalsIgnored) {
  InstallFakeSpooler(0);
  // As a parent that ignores SIGCHLD would leave it to us.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old {};
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &old), 0);
  {
    SpoolerPrinter printer;
    EXPECT_EQ(PutAll(printer, "line\r\n"), PrinterStatus::Ok);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  }
  ::sigaction(SIGCHLD, &old, nullptr);
  ASSERT_EQ(JobCount(), 1);
  EXPECT_EQ(ReadFile(Job(0) / "stdin"), "line\r\n");
}

TEST_F(PrinterTest, SpoolerThatCannotBeStartedIsIoError) {
  fs::create_directories(dir_ / "empty");
  WriteFile(dir_ / "not-a-program" / "lp", "not executable");
  for (const char* path : {"empty", "not-a-program"}) {
    SCOPED_TRACE(path);
    ::setenv("PATH", (dir_ / path).c_str(), 1);
    SpoolerPrinter printer;
    EXPECT_EQ(printer.Put('a'), PrinterStatus::IoError);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  }
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Not running: no such process, or one that has ended and waits to be
// reaped (by init, for an orphan).
bool ProcessGone(pid_t pid) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && stat.compare(name_end, 3, ") Z") == 0;
}

TEST(PrinterTimeout, TenSecondsUnlessTheEnvironmentSaysOtherwise) {
  EXPECT_EQ(kPrinterTimeout, std::chrono::seconds(10));
  const struct {
    const char* value;  // nullptr: not set
    long expected_ms;
  } cases[] = {
      {nullptr, 10000},
      {"250", 250},
      {"1", 1},
      {"86400000", 86400000},  // a day, the longest
      {"", 10000},
      {"0", 10000},
      {"-5", 10000},
      {"12x", 10000},
      {"+250", 10000},
      {" 250", 10000},
      {"86400001", 10000},
      // Past every integer type: the deadline arithmetic would overflow.
      {"99999999999999999999999", 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    if (c.value) {
      ::setenv(kPrinterTimeoutVariable, c.value, 1);
    } else {
      ::unsetenv(kPrinterTimeoutVariable);
    }
    EXPECT_EQ(PrinterTimeout().count(), c.expected_ms);
  }
  ::unsetenv(kPrinterTimeoutVariable);
}

// A spooler that never ends (a dead queue), and one that neither reads nor
// ends: each job times out on time, and the spooler and what it started are
// killed and reaped.
TEST_F(PrinterTest, StuckSpoolerTimesOutAndIsKilled) {
  struct Case {
    const char* name;
    const char* body;
    std::string job;
  };
  const Case cases[] = {
      {"reads then hangs",
       "cat > /dev/null & echo $! > \"$(dirname \"$0\")/../child.pid\"; "
       "sleep 1000 & echo $! >> \"$(dirname \"$0\")/../child.pid\"; wait\n",
       "a page\r\n"},
      {"never reads", "sleep 1000 & echo $! > \"$(dirname \"$0\")/../child.pid\"; wait\n",
       std::string(200000, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSpoolerScript(c.body);
    ::setenv(kPrinterTimeoutVariable, "300", 1);
    SpoolerPrinter printer;
    const auto start = Clock::now();
    PrinterStatus status = PutAll(printer, c.job);
    if (status == PrinterStatus::Ok) status = printer.EndJob();
    const double took = SecondsSince(start);
    EXPECT_EQ(status, PrinterStatus::TimeOut);
    EXPECT_GE(took, 0.29);
    EXPECT_LT(took, 2.0);
    EXPECT_FALSE(printer.job_open());
    EXPECT_TRUE(ProcessGone(PidIn("lp.pid"))) << "the spooler is reaped";
    std::istringstream children(ReadFile(dir_ / "child.pid"));
    for (pid_t child; children >> child;) {
      for (int i = 0; i < 100 && !ProcessGone(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(ProcessGone(child)) << "what the spooler started is killed";
    }
  }
}

// A named pipe whose reader stops reading: once the pipe is full nothing
// moves, and the printer times out instead of hanging in a write.
TEST_F(PrinterTest, PipeWhoseReaderStopsReadingTimesOut) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::setenv(kPrinterTimeoutVariable, "300", 1);
  FilePrinter printer(fifo.string());
  const std::string line = std::string(998, 'x') + "\r\n";
  PrinterStatus status = PrinterStatus::Ok;
  Clock::time_point last_ok = Clock::now();
  for (int i = 0; i < 1000 && status == PrinterStatus::Ok; ++i) {
    status = PutAll(printer, line);
    if (status == PrinterStatus::Ok) last_ok = Clock::now();
  }
  EXPECT_EQ(status, PrinterStatus::TimeOut);
  EXPECT_GE(SecondsSince(last_ok), 0.29);
  EXPECT_LT(SecondsSince(last_ok), 2.0);
  EXPECT_FALSE(printer.job_open());

  // A page that fits in the pipe is not printed either until it is read.
  char drain[65536];
  while (::read(reader, drain, sizeof drain) > 0) {
  }
  EXPECT_EQ(PutAll(printer, "one page\r\n"), PrinterStatus::Ok);
  const auto start = Clock::now();
  EXPECT_EQ(printer.EndJob(), PrinterStatus::TimeOut);
  EXPECT_GE(SecondsSince(start), 0.29);
  EXPECT_LT(SecondsSince(start), 2.0);
  ::close(reader);

  // A reader gone with the page unread: a device fault.
  const int leaving = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leaving, 0);
  EXPECT_EQ(PutAll(printer, "one page\r\n"), PrinterStatus::Ok);
  std::thread leave([leaving] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(leaving);
  });
  EXPECT_EQ(printer.EndJob(), PrinterStatus::IoError);
  leave.join();
}

// Drains a pipe 16 KiB every 100 ms, on a thread of its own, until
// `expected` bytes have come or, once Finish is called, nothing more does.
class SlowReader {
 public:
  static constexpr size_t kDrain = 16 * 1024;

  SlowReader(int fd, size_t expected)
      : received_(std::async(std::launch::async, [this, fd, expected] {
          size_t total = 0;
          char buffer[kDrain];
          const auto give_up = Clock::now() + std::chrono::seconds(20);
          while (total < expected && Clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            bool dry = false;
            for (size_t drained = 0; drained < kDrain && !dry;) {
              const ssize_t n = ::read(fd, buffer, kDrain - drained);
              dry = n <= 0;
              if (!dry) {
                drained += static_cast<size_t>(n);
                total += static_cast<size_t>(n);
              }
            }
            if (dry && finished_) break;
          }
          return total;
        })) {}
  // The bytes read in all.
  size_t Finish() {
    finished_ = true;
    return received_.get();
  }

 private:
  std::atomic<bool> finished_{false};
  std::future<size_t> received_;
};

// A printer with no device of its own, for its writes alone.
class BarePrinter final : public Printer {
 public:
  using Printer::WriteAll;

 private:
  PrinterStatus OpenJob() override { return PrinterStatus::Ok; }
  PrinterStatus WriteJob(std::string_view) override { return PrinterStatus::Ok; }
  PrinterStatus CloseJob() override { return PrinterStatus::Ok; }
  void AbandonJob() override {}
};

// A reader that drains slowly but steadily: every wait is far shorter than
// the 300 ms time-out, the whole job far longer (the pipe holds 64 KiB, the
// rest of 200 KB goes at 16 KiB a tenth of a second). The deadline starts
// afresh with each byte that moves, so the job goes through: in one long
// write, and through a job of lines whose last 64 KiB are waited for until
// they have been read.
TEST_F(PrinterTest, SlowSteadyReaderNeverTimesOut) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::setenv(kPrinterTimeoutVariable, "300", 1);
  const std::string line = std::string(998, 'x') + "\r\n";
  constexpr size_t kLines = 200;
  const size_t job_size = kLines * line.size();
  for (const bool one_write : {true, false}) {
    SCOPED_TRACE(one_write ? "one write" : "a job of lines");
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SlowReader slow(reader, job_size);
    const auto start = Clock::now();
    if (one_write) {
      BarePrinter printer;
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      ASSERT_GE(writer, 0);
      EXPECT_EQ(printer.WriteAll(writer, std::string(job_size, 'x')), PrinterStatus::Ok);
      ::close(writer);
    } else {
      FilePrinter printer(fifo.string());
      PrinterStatus status = PrinterStatus::Ok;
      for (size_t i = 0; i < kLines && status == PrinterStatus::Ok; ++i) {
        status = PutAll(printer, line);
      }
      EXPECT_EQ(status, PrinterStatus::Ok);
      if (status == PrinterStatus::Ok) {
        EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
      }
    }
    const double took = SecondsSince(start);
    EXPECT_EQ(slow.Finish(), job_size);
    EXPECT_GT(took, 0.6) << "the reader was not slow enough to show anything";
    ::close(reader);
  }
}

// While the printer is waited for, the watch can end the wait at once (the
// program is ending): the spooler is left to finish on its own.
TEST_F(PrinterTest, WatchEndsTheWaitAtOnce) {
  InstallSpoolerScript("cat > /dev/null; sleep 1000\n");
  int wake[2];
  ASSERT_EQ(::pipe2(wake, O_NONBLOCK), 0);
  int checks = 0;
  bool woken = false;
  SpoolerPrinter printer;
  printer.set_watch({.fds = {wake[0]}, .ending = [&] {
                       ++checks;
                       char byte;
                       woken |= ::read(wake[0], &byte, 1) == 1;
                       return woken;
                     }});
  EXPECT_EQ(PutAll(printer, "a page\r\n"), PrinterStatus::Ok);
  std::thread signal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    [[maybe_unused]] const ssize_t n = ::write(wake[1], "x", 1);
  });
  const auto start = Clock::now();
  EXPECT_NE(printer.EndJob(), PrinterStatus::Ok);
  const double took = SecondsSince(start);
  signal.join();
  EXPECT_GE(took, 0.15);
  EXPECT_LT(took, 2.0) << "the 10 s time-out was waited out";
  EXPECT_GE(checks, 2) << "looked at before the wait and when woken";
  const pid_t lp = PidIn("lp.pid");
  EXPECT_FALSE(ProcessGone(lp)) << "the spooler was killed";
  ::kill(-lp, SIGKILL);
  ::waitpid(lp, nullptr, 0);
  // From now on nothing waits.
  const auto again = Clock::now();
  EXPECT_EQ(PutAll(printer, "more\r\n"), PrinterStatus::Ok);
  EXPECT_NE(printer.EndJob(), PrinterStatus::Ok);
  EXPECT_LT(SecondsSince(again), 1.0);
  pid_t second = lp;
  for (int i = 0; i < 200 && (second == lp || second == 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    second = PidIn("lp.pid");
  }
  if (second != lp && second > 0) {
    ::kill(-second, SIGKILL);
    ::waitpid(second, nullptr, 0);
  }
  ::close(wake[0]);
  ::close(wake[1]);
}

}  // namespace
}  // namespace debtrix
