// The main menu's vertical option selector.
#pragma once

#include <array>
#include <string>

#include "numfmt/real.h"
#include "ui/session.h"

namespace debtrix {

struct MenuEntry {
  int row = 0;
  int column = 0;
  std::string text;
};

// Entries 1 to 10 (index 0 unused); `count` of them in use.
struct MenuTable {
  std::array<MenuEntry, 11> entries{};
  int count = 0;
};

// Returns the chosen item: 1 to N on Enter; digit + hidden entry (at most N,
// possibly fractional, zero or negative); N + 1 for left, right or Esc.
// The hidden entry is read black on black; a number there too large raises
// OverflowError with the colour set to 0 on 7, so that its message shows.
Real OptionSelector(Session& session, const MenuTable& table);

}  // namespace debtrix
