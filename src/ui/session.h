// A running program: its Screen, the platform under it, and the program
// state that every start-up (and so every restart) resets.
#pragma once

#include "ui/platform.h"
#include "ui/screen.h"

namespace debtrix {

// Everything a restart clears. The figures and texts of a calculation live
// in its own case record, which ends with its page.
struct ProgramState {
  bool print_page_flag = false;  // PrintPageFlag: a result page is being printed
  bool insert_mode = false;      // the line editor's insert mode
};

struct Session {
  explicit Session(Platform& p) : platform(p) {}

  Screen screen;
  Platform& platform;
  ProgramState state;

  // The keyboard: the terminal is brought up to date once per wait.
  Key ReadKey() {
    platform.Present(screen);
    return platform.ReadKey();
  }
  void ResetState() { state = ProgramState{}; }
};

}  // namespace debtrix
