// The program's numbered errors and how one is raised.
//
// An error is raised by Raise(), which throws a RaisedError. It is caught
// where the program resumes: a refused answer in the ask loop of its
// question, a page restart in the page that restarts, everything else in the
// run loop, which shows the trap's message and starts the program afresh.
#pragma once

namespace debtrix {

enum class ErrorNumber : int {
  IllegalFunctionCallError = 5,
  OverflowError = 6,
  DivisionByZeroError = 11,
  DeviceTimeoutError = 24,
  DeviceFaultError = 25,
  OutOfPaperError = 27,
  DataEntryError = 210,
  MoreThanOneVariableError = 211,
  InconsistentDataError = 212,
};

struct RaisedError {
  ErrorNumber number;
};

[[noreturn]] inline void Raise(ErrorNumber number) {
  throw RaisedError{number};
}

}  // namespace debtrix
