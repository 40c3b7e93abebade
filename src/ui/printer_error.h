// The printer's statuses as the program's numbered errors.
#pragma once

#include "ui/platform.h"

namespace debtrix {

// Raises the error a failed printer status stands for: TimeOut ->
// DeviceTimeoutError, IoError -> DeviceFaultError, PaperOut ->
// OutOfPaperError.
[[noreturn]] void RaisePrinterError(PrinterStatus status);

}  // namespace debtrix
