/*
 * Picks an error's wording in one switch, which both formatters read, so a wording changed there
 * changes the report and the cell together.
 */
#include "errors/error_text.h"

namespace debtrix {

// Each view points at a string literal, so it stays valid for the whole run.
std::string_view ShortErrorMessage(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::IllegalFunctionCallError:
      return "illegal function call";
    case ErrorNumber::OverflowError:
      return "overflow";
    case ErrorNumber::DivisionByZeroError:
      return "division by zero";
    case ErrorNumber::DeviceTimeoutError:
      return "device timeout";
    case ErrorNumber::DeviceFaultError:
      return "device fault";
    case ErrorNumber::OutOfPaperError:
      return "out of paper";
    case ErrorNumber::DataEntryError:
      return "numeric data only";
    case ErrorNumber::MoreThanOneVariableError:
      return "more than one figure left out";
    case ErrorNumber::InconsistentDataError:
      return "data inconsistent with the problem";
  }
  // A number with no case above ends here, so the formatters still have a word to print beside it.
  return "error";
}

std::string ErrorReport(ErrorNumber number) {
  std::string text(ShortErrorMessage(number));
  text += " (error ";
  text += std::to_string(static_cast<int>(number));
  text += ')';
  return text;
}

std::string ErrorCell(ErrorNumber number) {
  // The number leads here: OverflowError gives "6 overflow".
  std::string text = std::to_string(static_cast<int>(number));
  text += ' ';
  text += ShortErrorMessage(number);
  return text;
}

}  // namespace debtrix
