/*
 * Turns a failed printer status into a raised error, counting on Raise not to return.
 */
#include "ui/printer_error.h"

#include "errors/errors.h"

namespace debtrix {

void RaisePrinterError(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::TimeOut:
      Raise(ErrorNumber::DeviceTimeoutError);
    case PrinterStatus::PaperOut:
      Raise(ErrorNumber::OutOfPaperError);
    case PrinterStatus::IoError:
    // Ok also ends in DeviceFaultError.
    case PrinterStatus::Ok:
      break;
  }
  Raise(ErrorNumber::DeviceFaultError);
}

}  // namespace debtrix
