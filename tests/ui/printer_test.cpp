#include "ui/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
    fs::remove_all(dir_);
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
  EXPECT_EQ(PutAll(printer, "\x10\x1b\x18 ends without a line end"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  EXPECT_FALSE(printer.job_open());
  EXPECT_EQ(PutAll(printer, "second job\r\n"), PrinterStatus::Ok);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);

  EXPECT_EQ(ReadFile(file),
            "earlier\n"
            "PMT  ╔═╗ $1,000.00\r\n"
            "►←↑ ends without a line end"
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

TEST_F(PrinterTest, FileInAMissingDirectoryIsTimeOut) {
  FilePrinter printer((dir_ / "no-such-dir" / "out.txt").string());
  EXPECT_EQ(printer.Put('a'), PrinterStatus::TimeOut);
  EXPECT_FALSE(printer.job_open());
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
  EXPECT_EQ(printer.Put('a'), PrinterStatus::TimeOut);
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

TEST_F(PrinterTest, MissingSpoolerIsTimeOut) {
  fs::create_directories(dir_ / "empty");
  ::setenv("PATH", (dir_ / "empty").c_str(), 1);
  SpoolerPrinter printer;
  EXPECT_EQ(printer.Put('a'), PrinterStatus::TimeOut);
  EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
}

}  // namespace
}  // namespace debtrix
