// A scripted platform that keeps every screen presented before a key wait,
// so that a test can look at a page as it stood at any moment, and whose
// printer hand-over can report a status of its own.
#pragma once

#include <string>
#include <vector>

#include "support/scripted_platform.h"

namespace debtrix::testing {

class RecordingPlatform : public ScriptedPlatform {
 public:
  void Present(const Screen& screen) override {
    ScriptedPlatform::Present(screen);
    screens.push_back(screen);
  }
  PrinterStatus EndPrinterJob() override {
    ++jobs_ended;
    ScriptedPlatform::EndPrinterJob();
    return end_status;
  }

  // The first screen shown that holds `text` on `row`, or null.
  const Screen* FirstShowing(int row, const std::string& text) const {
    for (const Screen& screen : screens) {
      if (RowUtf8(screen, row).find(text) != std::string::npos) return &screen;
    }
    return nullptr;
  }

  std::vector<Screen> screens;  // in the order shown
  PrinterStatus end_status = PrinterStatus::Ok;
  int jobs_ended = 0;
};

}  // namespace debtrix::testing
