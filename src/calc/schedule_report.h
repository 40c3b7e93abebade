// The printed amortization schedule: lines sent to the line printer as they
// are produced, one character at a time, the printer's status read after
// each. The whole report is one printer job.
#pragma once

#include <string_view>

#include "ui/platform.h"
#include "ui/printer_error.h"

namespace debtrix {

class ScheduleReport {
 public:
  explicit ScheduleReport(Platform& platform) : platform_(platform) {}
  // However the schedule ends (Esc at a pause, an error, no more keys), a
  // job that was begun is handed over.
  ~ScheduleReport();
  ScheduleReport(const ScheduleReport&) = delete;
  ScheduleReport& operator=(const ScheduleReport&) = delete;

  // The text, then carriage return and line feed. On a fault the job is
  // ended and the printer's error raised.
  void PrintLine(std::string_view text);
  // Hands the job over; a fault reported then is raised too.
  void Finish();

 private:
  void Put(char character);
  void EndJob();

  Platform& platform_;
  bool open_ = false;
};

}  // namespace debtrix
