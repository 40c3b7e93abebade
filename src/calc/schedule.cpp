#include "calc/schedule.h"

#include <string>
#include <string_view>

#include "calc/schedule_report.h"
#include "core/schedule.h"
#include "core/schedule_lines.h"
#include "info/documentation_page.h"
#include "ui/canvas.h"
#include "ui/function_bar.h"

namespace debtrix {
namespace {

// The schedule box: frame on rows 3-20, columns 17-63.
constexpr int kBoxLeft = 18, kBoxTop = 3, kBoxWidth = 45, kBoxBottom = 19;
constexpr int kFirstLineRow = 4;
constexpr int kPauseRow = 19;  // fifteen lines a page, rows 4-18

constexpr uint8_t kEsc = 27;

// One keystroke; a key without a character reads as character 0.
uint8_t ReadCharacter(Session& session) {
  return session.ReadKey().code;
}

// Asks the schedule question; true for Y.
bool WantsSchedule(Session& session) {
  Screen& screen = session.screen;
  DrawShadedWindow(session, 56, 12, 22, 18);
  screen.SetColour(0, 7);
  screen.SetCursor(13, 57);
  screen.Write("Amortization Table");
  screen.SetCursor(15, 57);
  screen.Write("Do you want to create");
  screen.SetCursor(16, 57);
  screen.Write("a schedule of these");
  for (;;) {
    screen.SetCursor(17, 57);
    screen.Write("payments (Y/N)-");
    switch (ReadCharacter(session)) {
      case 'N':
      case 'n':
        return false;
      case 'Y':
      case 'y':
        return true;
      default:
        break;
    }
  }
}

// Asks the output question in the same window; true for the printer.
bool WantsPrinterCopy(Session& session) {
  Screen& screen = session.screen;
  screen.SetCursor(15, 57);
  screen.Write("Display Schedule on  ");
  screen.SetCursor(16, 57);
  screen.Write("   1.-MONITOR      ");
  for (;;) {
    screen.SetCursor(17, 57);
    screen.Write("   2.-PRINTER  ");
    switch (ReadCharacter(session)) {
      case '1':
        return false;
      case '2':
        return true;
      default:
        break;
    }
  }
}

void DrawPageFrame(Session& session) {
  DrawDoubleWindow(session, kBoxLeft, kBoxTop, kBoxWidth, kBoxBottom);
  session.screen.SetColour(15, 0);
  session.screen.SetCursor(kBoxTop, 19);
  session.screen.Write(kScheduleHeading);
  session.screen.SetColour(7, 0);
}

enum class PauseAnswer { Continue, Quit };

PauseAnswer PagePause(Session& session) {
  session.screen.SetColour(15, 0);
  session.screen.SetCursor(20, 18);
  session.screen.Write("Press ENTER key to Continue or ESCape to Quit");
  if (ReadCharacter(session) == kEsc) {
    EraseDoubleWindow(session, kBoxLeft, kBoxTop, kBoxWidth, kBoxBottom);
    return PauseAnswer::Quit;
  }
  DrawPageFrame(session);
  return PauseAnswer::Continue;
}

Route ClosingBar(Session& session) {
  switch (RunBar(session, DocumentationPage)) {
    case BarChoice::Main:
      ClearWorkArea(session);
      return Route::MainMenu;
    case BarChoice::Print:
      // Nothing is printed here, and the menu is drawn over the schedule.
      return Route::MainMenu;
    case BarChoice::Exit:
      break;
  }
  return Route::Exit;
}

}  // namespace

Route AmortizationSchedule(Session& session, const MortgageCase& mortgage) {
  Screen& screen = session.screen;
  if (!WantsSchedule(session)) {
    ClearWorkArea(session);
    return Route::MainMenu;
  }
  const bool printer_copy = WantsPrinterCopy(session);

  ScheduleState state = StartSchedule(mortgage.rate_text, mortgage.principal,
                                      mortgage.payment_count, mortgage.monthly_payment);
  ClearWorkArea(session);
  DrawPageFrame(session);
  int screen_row = kFirstLineRow;

  ScheduleReport report(session.platform);
  if (printer_copy) {
    report.PrintLine("");
    report.PrintLine(kScheduleHeading);
  }

  std::string line;
  line.reserve(64);
  ScheduleRow row;
  do {
    row = NextPayment(state);
    FormatScheduleRow(row, line);
    screen.SetCursor(screen_row, 19);
    screen.Write(line);
    screen.EndLine();
    if (printer_copy) report.PrintLine(line);
    ++screen_row;
    if (screen_row == kPauseRow) {
      if (PagePause(session) == PauseAnswer::Quit) {
        // What was printed so far is handed over, and a fault in that still
        // reports as a printer error.
        report.Finish();
        return Route::MainMenu;
      }
      screen_row = kFirstLineRow;
    }
  } while (MorePayments(state));

  const Real last_payment = LastPayment(row);
  screen.SetColour(7, 0);
  screen.SetCursor(screen_row + 1, 18);
  screen.Write(kLastPaymentLabel);
  FormatScheduleAmount(last_payment, line);
  screen.Write(line);
  if (printer_copy) {
    report.PrintLine(LastPaymentLine(last_payment));
    report.Finish();
  }

  return ClosingBar(session);
}

}  // namespace debtrix
