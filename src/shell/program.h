// The program: start-up, the main menu and its dispatch, the exit.
#pragma once

#include <functional>

#include "ui/platform.h"
#include "ui/session.h"

namespace debtrix {

// Called after every start-up, the first and each restart, with the session
// as start-up left it: the soak test checks there that nothing survived.
using StartUpObserver = std::function<void(const Session&)>;

// Runs the program on the platform until EXIT; returns the exit status (0).
// Lets EndOfInput and BreakRequested through to the caller.
int RunProgram(Platform& platform, const StartUpObserver& observer = {});

}  // namespace debtrix
