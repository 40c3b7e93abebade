// The program's exit status, standard error and standard output for every
// error a calculation can raise, for usage errors, and for writes that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_debtrix.h"

namespace debtrix {
namespace {

using testing::ProgramRun;
using testing::RunDebtrix;

struct ErrorCase {
  std::vector<std::string> args;
  const char* message;  // on standard error, after "debtrix: "
};

TEST(ExitStatus, RaisedErrorsGoToStandardErrorWithStatus1AndNoOutput) {
  const ErrorCase cases[] = {
      {{"payment", "--years", "30", "--rate", "0", "--per-year", "12", "--principal", "1000"},
       "division by zero (error 11)"},
      {{"payment", "--years", "30", "--rate", "10", "--per-year", "12", "--principal", "1e38k"},
       "overflow (error 6)"},
      // The period loop stops short of 2^24 periods.
      {{"last-payment", "--years", "1398102", "--rate", "10", "--payment", "1", "--per-year", "12",
        "--principal", "1"},
       "overflow (error 6)"},
      {{"last-payment", "--years", "1", "--rate", "10", "--payment", "1e38k", "--per-year", "12",
        "--principal", "1"},
       "overflow (error 6)"},
      {{"balance", "--per-year", "12", "--rate", "10", "--payment", "1", "--principal", "1",
        "--made-this-year", "0", "--years", "1398102"},
       "overflow (error 6)"},
      {{"balance", "--per-year", "12", "--rate", "1e30", "--payment", "1", "--principal", "1e30",
        "--made-this-year", "1", "--years", "1"},
       "overflow (error 6)"},
      {{"term", "--principal", "100000", "--per-year", "12", "--payment", "1000", "--rate", "12"},
       "data inconsistent with the problem (error 212)"},
      // 32767.5 payments or more cannot be shown.
      {{"term", "--principal", "1e6", "--per-year", "1000", "--payment", "10.01", "--rate", "1"},
       "overflow (error 6)"},
      {{"analysis", "--count", "360", "--rate", "12"}, "more than one figure left out (error 211)"},
      {{"analysis", "--principal", "400000", "--payment", "1000", "--count", "360"},
       "data inconsistent with the problem (error 212)"},
      {{"analysis", "--principal", "100000", "--payment", "500", "--rate", "12"},
       "illegal function call (error 5)"},
      {{"analysis", "--principal", "100000", "--payment", "500", "--rate", "0"},
       "division by zero (error 11)"},
      {{"analysis", "--principal", "1e38k"}, "overflow (error 6)"},
      {{"mortgage", "--principal", "100000", "--rate", "12", "--years", "0"},
       "division by zero (error 11)"},
      {{"mortgage", "--principal", "1e38", "--rate", "1", "--years", "2"}, "overflow (error 6)"},
      {{"schedule", "--principal", "1", "--rate", "1", "--years", "1398102"}, "overflow (error 6)"},
      {{"schedule", "--principal", "100000", "--rate", "12", "--years", "0"},
       "division by zero (error 11)"},
  };
  // The same errors, with the same numbers, at either precision.
  for (const ErrorCase& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    for (const char* precision : {"24", "56"}) {
      for (const char* format : {"text", "csv", "json"}) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", format});
        if (precision != std::string("24")) args.insert(args.end(), {"--precision", precision});
        const ProgramRun run = RunDebtrix(args);
        EXPECT_EQ(run.status, 1) << precision;
        EXPECT_EQ(run.err, std::string("debtrix: ") + c.message + "\n") << precision;
        EXPECT_EQ(run.out, "") << precision;
      }
    }
  }
}

TEST(ExitStatus, UsageErrorsNameTheOptionAndShowTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"payment", "--years", "1,5", "--rate", "10", "--per-year", "12", "--principal", "1"},
       "--years \"1,5\": holds a second item"},
      {{"payment", "--years", "30", "--rate", "abc", "--per-year", "12", "--principal", "1"},
       "--rate \"abc\": not a rate"},
      {{"payment", "--years", "30", "--rate", "10", "--per-year", "12", "--principal", " 0"},
       "--principal \" 0\": not a number"},
      {{"payment", "--years", "30", "--rate", "10", "--per-year", "12"}, "--principal is required"},
      {{"term", "--principal", "0", "--per-year", "12", "--payment", "1", "--rate", "1"},
       "--principal \"0\": not a number other than 0"},
      {{"balance", "--per-year", "12", "--rate", "10", "--payment", "1", "--principal", "1",
        "--made-this-year", "1", "--years", std::string(256, '1')},
       "longer than 255 characters"},
      {{"mortgage", "--principal", "1", "--rate", "0", "--years", "1"},
       "--rate \"0\": not a number other than 0"},
      {{"mortgage", "--principal", "1", "--rate", "1", "--years", "1", "--format", "xml"},
       "--format"},
      {{"analysis", "--bogus", "1"}, "--bogus"},
      {{"schedule", "--principal", "1", "--rate", "1", "--years", "1", "--input", "x.csv"},
       "--input"},
  };
  for (const Case& c : cases) {
    const std::string& name = c.args[0];
    SCOPED_TRACE(name + " " + c.message);
    const ProgramRun run = RunDebtrix(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("debtrix " + name + ": ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: debtrix " + name + " [OPTIONS]"), std::string::npos) << run.err;
  }
}

TEST(ExitStatus, HelpAndVersion) {
  const ProgramRun top = RunDebtrix({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_TRUE(top.out.starts_with("usage: debtrix [--printer FILE]")) << top.out;
  for (const char* name :
       {"payment", "last-payment", "balance", "term", "analysis", "mortgage", "schedule"}) {
    EXPECT_NE(top.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    const ProgramRun help = RunDebtrix({name, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(std::string("Usage: debtrix ") + name), std::string::npos);
  }
  EXPECT_EQ(RunDebtrix({"--version"}).out.substr(0, 8), "debtrix ");
}

TEST(ExitStatus, AFailedWriteIsStatus1WithAMessage) {
  const std::vector<std::vector<std::string>> runs = {
      {"payment", "--years", "30", "--rate", "10", "--per-year", "12", "--principal", "1000"},
      {"schedule", "--principal", "100000", "--rate", "12", "--years", "30", "--format", "json"},
      {"payment", "--help"},
      {"--help"},
      {"--version"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    const ProgramRun run = RunDebtrix(args, "", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
  }
  // -o names a file; one that cannot be made is a failed write too.
  const ProgramRun run = RunDebtrix(
      {"mortgage", "--principal", "1", "--rate", "1", "--years", "1", "-o", "/nonexistent/x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write to /nonexistent/x"), std::string::npos) << run.err;
}

TEST(ExitStatus, OutputFileHoldsTheResultAndIsNotMadeOnAnError) {
  const std::string dir = testing::TempDir();
  const std::string path = dir + "/out.txt";
  ProgramRun run =
      RunDebtrix({"mortgage", "--principal", "100000", "--rate", "12", "--years", "0", "-o", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  run = RunDebtrix(
      {"mortgage", "--principal", "100000", "--rate", "12", "--years", "30", "-o", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  const std::string text = testing::ReadWholeFile(path);
  EXPECT_TRUE(text.starts_with("Mortgage Amortization\n")) << text;
  EXPECT_NE(text.find("Total interest paid is-  $270,300.56\n"), std::string::npos) << text;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace debtrix
