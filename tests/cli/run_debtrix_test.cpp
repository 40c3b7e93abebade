// The test kit's runner: a run that hangs is killed at its deadline and
// fails the test that made it, instead of hanging the suite.
#include "run_debtrix.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace debtrix {
namespace {

TEST(RunDebtrix, ARunPastItsDeadlineIsKilledAndFailsTheTest) {
  // Opening a FIFO that nobody writes waits for ever.
  const std::string dir = testing::TempDir();
  const std::string fifo = dir + "/never";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  testing::ProgramRun run;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NONFATAL_FAILURE(run = testing::RunDebtrix({"payment", "--input", fifo}, "", "", 1),
                          "debtrix payment --input " + fifo + " did not end within 1 s");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.status, 128 + SIGKILL);
  EXPECT_LT(waited, std::chrono::seconds(10));
  std::filesystem::remove_all(dir);

  // A run that ends in time is not touched.
  run = testing::RunDebtrix({"--version"}, "", "", 1);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace debtrix
