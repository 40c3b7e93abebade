// What must hold of the program whatever keys it gets; the soak and the
// fuzzer check these at every key and every start-up. Each returns nullptr
// when it holds, else the rule broken.
#pragma once

#include "ui/screen.h"
#include "ui/session.h"

namespace debtrix::testing {

// At every wait for a key: row 25 never written, the cursor on the screen.
inline const char* BrokenScreenInvariant(const Screen& screen) {
  if (screen.row25_touched()) return "row 25 was written";
  if (screen.cursor_row() < 1 || screen.cursor_row() > Screen::kRows ||
      screen.cursor_column() < 1 || screen.cursor_column() > Screen::kColumns)
    return "the cursor left the screen";
  return nullptr;
}

// After every start-up, a restart included, nothing of the earlier run is
// left: no print flag, no insert mode, the work area drawn afresh.
inline const char* BrokenStartUpInvariant(const Session& session) {
  if (session.state.print_page_flag) return "the print flag survived a start-up";
  if (session.state.insert_mode) return "insert mode survived a start-up";
  for (int column = 1; column <= Screen::kColumns; ++column) {
    if (session.screen.At(2, column).character != 176 ||
        session.screen.At(21, column).character != 176)
      return "the work area was not drawn afresh at start-up";
  }
  return nullptr;
}

}  // namespace debtrix::testing
