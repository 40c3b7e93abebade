// -o FILE: the file holds what it held before or the whole new output,
// never a part of it, whatever stops the run (a malformed record, a signal,
// another run writing the same file); its permissions, links and devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "live_program.h"
#include "run_debtrix.h"

namespace debtrix {
namespace {

using testing::LiveProgram;
using testing::NamesIn;
using testing::ProgramRun;
using testing::ReadWholeFile;
using testing::RunDebtrix;
using testing::WriteWholeFile;

// A tape of `rows` loans, the principals starting at `first`; `bad_at`, if
// not negative, is a malformed record before row `bad_at`.
std::string Tape(int rows, int first = 1000, int bad_at = -1) {
  std::string text = "id,years,rate,per-year,principal\n";
  for (int i = 0; i < rows; ++i) {
    if (i == bad_at) text += "X,1,1,12,1\"x\n";
    text.append("L").append(std::to_string(i)).append(",");
    text.append(std::to_string(1 + i % 30)).append(",").append(std::to_string(1 + i % 15));
    text.append(".25,12,").append(std::to_string(first + 7 * i)).append("\n");
  }
  return text;
}

struct TempDirectory {
  std::string path = testing::TempDir();
  ~TempDirectory() { std::filesystem::remove_all(path); }
};

TEST(OutputFile, IsReplacedOnlyByAWholeResult) {
  const std::vector<std::string> single = {"mortgage", "--principal", "100000", "--rate",
                                           "12",       "--years",     "30"};
  const std::vector<std::string> schedule = {"schedule", "--principal", "100000",   "--rate", "12",
                                             "--years",  "30",          "--format", "csv"};
  const std::vector<std::string> tape = {"payment", "--input", "-", "--jobs"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;  // 0: the file then holds what standard output would
  };
  const Case cases[] = {
      {"single result", single, "", 0},
      {"schedule", schedule, "", 0},
      {"tape, 1 thread", {"payment", "--input", "-", "--jobs", "1"}, Tape(30000), 0},
      {"tape, 4 threads", {"payment", "--input", "-", "--jobs", "4"}, Tape(30000), 0},
      {"single result that raises",
       {"mortgage", "--principal", "100000", "--rate", "12", "--years", "0"},
       "",
       1},
      {"malformed record late, 1 thread",
       {"payment", "--input", "-", "--jobs", "1"},
       Tape(30000, 1000, 25000),
       1},
      {"malformed record late, 4 threads",
       {"payment", "--input", "-", "--jobs", "4"},
       Tape(30000, 1000, 25000),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDirectory dir;
    const std::string path = dir.path + "/out.csv";
    // More bytes than any of the results, so that a result written over
    // them without truncating shows; and long enough that its cached pages
    // are let go of while the new output is made.
    std::string earlier;
    for (int i = 0; earlier.size() < (size_t{9} << 20); ++i) {
      earlier.append("earlier line ").append(std::to_string(i)).append("\n");
    }
    WriteWholeFile(path, earlier);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", path});
    const ProgramRun run = RunDebtrix(args, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    if (c.status == 0) {
      const ProgramRun to_stdout = RunDebtrix(c.args, c.input);
      ASSERT_EQ(to_stdout.status, 0);
      EXPECT_TRUE(ReadWholeFile(path) == to_stdout.out) << "not the whole result alone";
    } else {
      EXPECT_TRUE(ReadWholeFile(path) == earlier) << "the earlier file was changed";
    }
    EXPECT_EQ(NamesIn(dir.path), std::vector<std::string>{"out.csv"}) << "a file left behind";
  }
}

// The run is stopped while it writes: the earlier file stays, the new one
// goes, and the program ends by the signal, as it would have. SIGKILL
// cannot be caught: the new file may stay, under a name that says what it
// is, and the earlier one is still whole.
TEST(OutputFile, ASignalMidRunLeavesTheEarlierFile) {
  const std::string tape = Tape(20000);
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    for (const char* jobs : {"1", "4"}) {
      SCOPED_TRACE(std::string(strsignal(signal_number)) + ", --jobs " + jobs);
      const TempDirectory dir;
      const std::string path = dir.path + "/out.csv";
      WriteWholeFile(path, "earlier\n");
      LiveProgram run({"payment", "--input", "-", "--jobs", jobs, "-o", path});
      ASSERT_TRUE(run.Feed(tape));
      // Under way: output has been written somewhere in the directory.
      const bool writing = testing::WaitFor(
          [&] {
            for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
              if (entry.path() != path ? entry.file_size() > 0 : entry.file_size() != 8) {
                return true;
              }
            }
            return false;
          },
          std::chrono::seconds(10));
      ASSERT_TRUE(writing);
      run.Signal(signal_number);
      EXPECT_EQ(run.Wait(), 128 + signal_number);
      EXPECT_TRUE(ReadWholeFile(path) == "earlier\n") << "the earlier file was changed";
      std::vector<std::string> names = NamesIn(dir.path);
      if (signal_number == SIGKILL && names.size() == 2) {
        EXPECT_TRUE(names[0].starts_with(".out.csv.debtrix-") && names[0].size() == 23) << names[0];
        names.erase(names.begin());
      }
      EXPECT_EQ(names, std::vector<std::string>{"out.csv"}) << "a file left behind";
    }
  }
}

// Two runs write the same file, their writes interleaved: the file ends as
// the whole result of the one that ended last.
TEST(OutputFile, TwoRunsAtOnceLeaveOneWholeResult) {
  const TempDirectory dir;
  const std::string path = dir.path + "/out.csv";
  const std::string tape_a = Tape(20000, 1000), tape_b = Tape(20000, 500000);
  const size_t half = tape_a.size() / 2;
  LiveProgram a({"payment", "--input", "-", "--jobs", "2", "-o", path});
  ASSERT_TRUE(a.Feed(tape_a.substr(0, half)));
  // A has written a part before B starts.
  ASSERT_TRUE(testing::WaitFor(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
          if (entry.file_size() > 0) return true;
        }
        return false;
      },
      std::chrono::seconds(10)));
  LiveProgram b({"payment", "--input", "-", "--jobs", "2", "-o", path});
  ASSERT_TRUE(b.Feed(tape_b));
  EXPECT_EQ(b.Wait(), 0) << b.err();
  ASSERT_TRUE(a.Feed(tape_a.substr(half)));
  EXPECT_EQ(a.Wait(), 0) << a.err();
  const ProgramRun whole_a = RunDebtrix({"payment", "--input", "-"}, tape_a);
  EXPECT_TRUE(ReadWholeFile(path) == whole_a.out) << "not the last run's whole result";
  EXPECT_EQ(NamesIn(dir.path), std::vector<std::string>{"out.csv"});
}

TEST(OutputFile, PermissionsLinksAndDevices) {
  const TempDirectory dir;
  const std::vector<std::string> mortgage = {"mortgage", "--principal", "1000", "--rate",
                                             "5",        "--years",     "1",    "-o"};
  const auto run_to = [&](const std::string& path) {
    std::vector<std::string> args = mortgage;
    args.push_back(path);
    return RunDebtrix(args);
  };
  const std::string result =
      RunDebtrix({"mortgage", "--principal", "1000", "--rate", "5", "--years", "1"}).out;
  const auto mode_of = [](const std::string& path) {
    struct stat found {};
    ::stat(path.c_str(), &found);
    return found.st_mode & 07777;
  };

  // A new file has the mode the umask gives; a file replaced keeps its own.
  const mode_t before = ::umask(027);
  EXPECT_EQ(run_to(dir.path + "/new.txt").status, 0);
  ::umask(before);
  EXPECT_EQ(mode_of(dir.path + "/new.txt"), 0640u);
  WriteWholeFile(dir.path + "/private.txt", "earlier\n");
  ::chmod((dir.path + "/private.txt").c_str(), 0600);
  EXPECT_EQ(run_to(dir.path + "/private.txt").status, 0);
  EXPECT_EQ(mode_of(dir.path + "/private.txt"), 0600u);
  EXPECT_EQ(ReadWholeFile(dir.path + "/private.txt"), result);

  // Through a link: the file it names gets the result, the link stays.
  WriteWholeFile(dir.path + "/real.txt", "earlier\n");
  std::filesystem::create_symlink("real.txt", dir.path + "/link.txt");
  EXPECT_EQ(run_to(dir.path + "/link.txt").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path + "/link.txt"));
  EXPECT_EQ(ReadWholeFile(dir.path + "/real.txt"), result);

  // A device is written in place, never replaced.
  EXPECT_EQ(run_to("/dev/null").status, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // A file this run may not write to stays as it is.
  if (::geteuid() != 0) {
    WriteWholeFile(dir.path + "/read-only.txt", "earlier\n");
    ::chmod((dir.path + "/read-only.txt").c_str(), 0444);
    const ProgramRun refused = run_to(dir.path + "/read-only.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Permission denied"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadWholeFile(dir.path + "/read-only.txt"), "earlier\n");
  }
  EXPECT_EQ(NamesIn(dir.path),
            (std::vector<std::string>{"link.txt", "new.txt", "private.txt", "real.txt"}));
}

}  // namespace
}  // namespace debtrix
