// The program: start-up, the main menu and its dispatch, the exit.
#pragma once

#include "ui/platform.h"

namespace debtrix {

// Runs the program on the platform until EXIT; returns the exit status (0).
// Lets EndOfInput and BreakRequested through to the caller.
int RunProgram(Platform& platform);

}  // namespace debtrix
