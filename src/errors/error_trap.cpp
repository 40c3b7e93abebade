#include "errors/error_trap.h"

#include <string_view>

#include "ui/canvas.h"

namespace debtrix {

namespace {

constexpr uint8_t kEnter = 13;

void ErrorTone(Session& session) {
  session.platform.Tone(40, 10);
}

// Only an ordinary Enter counts; an extended key is discarded whole.
bool IsEnter(Key key) {
  return !key.extended() && key.code == kEnter;
}

void WriteMessage(Screen& screen, std::string_view message) {
  screen.SetCursor(22, 2);
  screen.Write(message);
}

void WaitForEnter(Session& session) {
  while (!IsEnter(session.ReadKey())) {
  }
}

}  // namespace

const char* ErrorMessage(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::MoreThanOneVariableError:
      return "More than one Variable-Please press ENTER key to Reenter Data";
    case ErrorNumber::InconsistentDataError:
      return "Data inconsistant with problem-Please press ENTER key to Reenter Data";
    case ErrorNumber::DataEntryError:
      return "Enter Numeric Data Only- Please Press ENTER key to Reenter Data";
    case ErrorNumber::OverflowError:
      return "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu";
    case ErrorNumber::DeviceTimeoutError:
    case ErrorNumber::DeviceFaultError:
    case ErrorNumber::OutOfPaperError:
      return "Printer Error-Please check Printer,Press ENTER key to restart";
    case ErrorNumber::DivisionByZeroError:
      return "DIVISION BY ZERO-Press ENTER key to restart program";
    case ErrorNumber::IllegalFunctionCallError:
      return "ILLEGAL FUNCTION-Press ENTER key to restart program";
    default:
      return "";
  }
}

bool ErrorResumes(ErrorNumber number) {
  return number == ErrorNumber::DataEntryError || number == ErrorNumber::MoreThanOneVariableError ||
         number == ErrorNumber::InconsistentDataError;
}

// The message goes at (22, 2) in whatever colour is current: the trap
// selects none.
void ErrorTrap(Session& session, ErrorNumber number) {
  Screen& screen = session.screen;
  const std::string_view message = ErrorMessage(number);
  ErrorTone(session);
  switch (number) {
    case ErrorNumber::DataEntryError:
      // The message is written again before every key; nothing but Enter ends it.
      for (;;) {
        WriteMessage(screen, message);
        if (IsEnter(session.ReadKey())) break;
      }
      ShowEnterBar(session);
      return;
    case ErrorNumber::MoreThanOneVariableError:
    case ErrorNumber::InconsistentDataError:
      // Any one keystroke goes on; the "ENTER" in the message is advice.
      WriteMessage(screen, message);
      screen.EndLine();
      session.ReadKey();
      RestoreMessageRow(session);
      return;
    default:
      if (!message.empty()) {
        WriteMessage(screen, message);
        screen.EndLine();
      }
      WaitForEnter(session);
      RestoreMessageRow(session);
      ClearWorkArea(session);
      return;
  }
}

}  // namespace debtrix
