/*
 * Checks how ScheduleReport turns lines into one printer job on a platform that records characters
 * and finished jobs. The first line printed leads to a job, and the job is ended once: by Finish,
 * by the destructor if Finish was not called, or by a fault in the middle of a line. Printer
 * faults reach the caller as raised errors, whether they come from a character or from the
 * hand-over.
 */
#include "calc/schedule_report.h"

#include <gtest/gtest.h>

#include "errors/errors.h"
#include "support/raised_error.h"
#include "support/recording_platform.h"
#include "support/scripted_platform.h"

namespace debtrix {
namespace {

using testing::RecordingPlatform;

using testing::RaisedBy;

using testing::ScriptedPlatform;

TEST(ScheduleReport, LinesEndWithCarriageReturnLineFeedInOneJob) {
  RecordingPlatform platform;
  {
    ScheduleReport report(platform);
    report.PrintLine("");
    report.PrintLine("PMT");
    report.PrintLine("  1");
    EXPECT_TRUE(platform.printer_jobs.empty());
    report.Finish();
  }
  EXPECT_EQ(platform.jobs_ended, 1);
  ASSERT_EQ(platform.printer_jobs.size(), 1u);
  EXPECT_EQ(platform.printer_jobs[0], "\r\nPMT\r\n  1\r\n");
}

TEST(ScheduleReport, UnfinishedJobIsHandedOverWhenLeft) {
  RecordingPlatform platform;
  { ScheduleReport(platform).PrintLine("half"); }
  EXPECT_EQ(platform.jobs_ended, 1);
  ASSERT_EQ(platform.printer_jobs.size(), 1u);
  EXPECT_EQ(platform.printer_jobs[0], "half\r\n");
}

TEST(ScheduleReport, NothingPrintedNoJob) {
  RecordingPlatform platform;
  {
    ScheduleReport report(platform);
    report.Finish();
  }
  EXPECT_EQ(platform.jobs_ended, 0);
}

struct FaultCase {
  PrinterStatus status;
  ErrorNumber error;
};
const FaultCase kFaults[] = {
    {PrinterStatus::TimeOut, ErrorNumber::DeviceTimeoutError},
    {PrinterStatus::IoError, ErrorNumber::DeviceFaultError},
    {PrinterStatus::PaperOut, ErrorNumber::OutOfPaperError},
};

TEST(ScheduleReport, FaultWhilePrintingEndsTheJobThenRaises) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(static_cast<int>(c.error));
    RecordingPlatform platform;
    // "abc" and its line end make 5 characters, so the fault falls on the d of the second line.
    platform.fail_after = 5;
    platform.fail_status = c.status;
    {
      ScheduleReport report(platform);
      report.PrintLine("abc");
      EXPECT_EQ(RaisedBy([&] { report.PrintLine("defgh"); }), c.error);
      EXPECT_EQ(platform.jobs_ended, 1);
    }
    // Ended once, not again when the report goes.
    EXPECT_EQ(platform.jobs_ended, 1);
    // Stopped at the first refused character.
    EXPECT_EQ(platform.printer_bytes, "abc\r\n");
  }
}

TEST(ScheduleReport, FaultAtHandOverRaises) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(static_cast<int>(c.error));
    RecordingPlatform platform;
    platform.end_status = c.status;
    ScheduleReport report(platform);
    report.PrintLine("x");
    // The characters went through without a fault; end_status makes the ending of the job fail, so
    // the error appears in Finish and not in PrintLine.
    EXPECT_EQ(RaisedBy([&] { report.Finish(); }), c.error);
    EXPECT_EQ(platform.jobs_ended, 1);
  }
}

}  // namespace
}  // namespace debtrix
