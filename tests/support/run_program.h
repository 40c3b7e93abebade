// Runs the whole program from start-up on a scripted platform until its
// keys run out (or EXIT). Header-only: tests that use it link the shell.
#pragma once

#include "shell/program.h"
#include "support/scripted_platform.h"

namespace debtrix::testing {

struct RunResult {
  bool exited = false;  // left through EXIT
  bool broke = false;   // ended by Ctrl+C / Ctrl+Break
  int status = 0;
};

inline RunResult RunScripted(ScriptedPlatform& platform) {
  RunResult result;
  try {
    result.status = RunProgram(platform);
    result.exited = true;
  } catch (const EndOfInput&) {
  } catch (const BreakRequested&) {
    result.broke = true;
  }
  return result;
}

}  // namespace debtrix::testing
