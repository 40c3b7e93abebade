// What each numbered error says and where the program resumes after it, as
// data: the error trap shows the message, the catcher reads the resume.
//
//   210 DataEntryError           -> the refused question is asked again
//   211 MoreThanOneVariableError -> the loan analysis page starts again
//   212 InconsistentDataError    -> the page that raised it starts again
//   every other number           -> the program restarts from start-up
#pragma once

#include "errors/errors.h"

namespace debtrix {

// The message written for an error; empty for an error without one.
const char* ErrorMessage(ErrorNumber number);

enum class Resume { AskAgain, RestartPage, RestartProgram };

Resume ErrorResume(ErrorNumber number);

}  // namespace debtrix
