/*
 * Turns an error number into its message text and, separately, into the place the program resumes,
 * through two stateless switches with no link between them, so a new error has to be considered in
 * both. A number without a case of its own gets an empty text and a full restart.
 */
#include "errors/error_messages.h"

namespace debtrix {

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
      // Empty and not null, so the result can become a string_view and be tested with empty().
      return "";
  }
}

Resume ErrorResume(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::DataEntryError:
      return Resume::AskAgain;
    case ErrorNumber::MoreThanOneVariableError:
    case ErrorNumber::InconsistentDataError:
      return Resume::RestartPage;
    // Overflow, division by zero, illegal function and the device errors land here.
    default:
      return Resume::RestartProgram;
  }
}

}  // namespace debtrix
