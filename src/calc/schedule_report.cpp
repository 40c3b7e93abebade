#include "calc/schedule_report.h"

#include "ui/printer_error.h"

namespace debtrix {

ScheduleReport::~ScheduleReport() {
  if (open_) EndJob();
}

void ScheduleReport::EndJob() {
  open_ = false;
  platform_.EndPrinterJob();
}

void ScheduleReport::Put(char character) {
  open_ = true;
  const PrinterStatus status = platform_.PrinterPut(static_cast<uint8_t>(character));
  if (status != PrinterStatus::Ok) [[unlikely]] {
    EndJob();
    RaisePrinterError(status);
  }
}

void ScheduleReport::PrintLine(std::string_view text) {
  for (char c : text) Put(c);
  Put('\r');
  Put('\n');
}

void ScheduleReport::Finish() {
  if (!open_) return;
  open_ = false;
  const PrinterStatus status = platform_.EndPrinterJob();
  if (status != PrinterStatus::Ok) RaisePrinterError(status);
}

}  // namespace debtrix
