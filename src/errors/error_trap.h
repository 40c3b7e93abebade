// The one error handler: it sounds the error tone, writes the error's
// message on row 22, waits, and tidies the screen for what follows. Where the
// program goes afterwards is the catcher's business:
//   210 DataEntryError          -> the refused question is asked again
//   212 InconsistentDataError   -> the page that raised it starts again
//   211 MoreThanOneVariableError -> the loan analysis page starts again
//   every other number          -> the program restarts from start-up
#pragma once

#include "errors/errors.h"
#include "ui/session.h"

namespace debtrix {

// The message written for an error; empty for an error without one.
const char* ErrorMessage(ErrorNumber number);

// Whether the trap resumes (210, 211, 212) rather than restarting.
bool ErrorResumes(ErrorNumber number);

// Tone, message, wait, then the screen steps before the resume or restart
// (ShowEnterBar after 210; RestoreMessageRow after 211 and 212;
// RestoreMessageRow and ClearWorkArea before a restart).
void ErrorTrap(Session& session, ErrorNumber number);

}  // namespace debtrix
