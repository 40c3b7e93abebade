// Resuming after a raised error: where a body is run again once the trap has
// shown the error's message.
//
//   ResumeAfter(session, Resume::AskAgain, ask)      a refused answer (210):
//                                                    the trap, then ask() again
//   ResumeAfter(session, Resume::RestartPage, page)  211 or 212: the trap, then
//                                                    page() from its start
//   any error whose resume is another                passes on untouched
#pragma once

#include <optional>

#include "errors/error_messages.h"
#include "errors/errors.h"
#include "ui/error_trap.h"
#include "ui/session.h"

namespace debtrix {

// Runs body() until it returns. An error whose ErrorResume is `resume` goes
// through the ErrorTrap and body() runs again; any other error passes on.
template <typename Body>
auto ResumeAfter(Session& session, Resume resume, Body&& body) -> decltype(body()) {
  for (;;) {
    std::optional<ErrorNumber> raised;
    try {
      return body();
    } catch (const RaisedError& error) {
      if (ErrorResume(error.number) != resume) throw;
      raised = error.number;
    }
    // Outside the handler: the trap waits for a key, which may end the run.
    ErrorTrap(session, *raised);
  }
}

}  // namespace debtrix
