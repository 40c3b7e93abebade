// The program's own pages held against committed screen references
// (tests/shell/screens/NAME.txt): start-up with the main menu, the menu's
// function bar, INFO from it, and a restart after an error.
// DEBTRIX_UPDATE_SCREENS=1 writes the references afresh for review.
#include <gtest/gtest.h>

#include <vector>

#include "support/run_program.h"
#include "support/screen_reference.h"

namespace debtrix {
namespace {

using testing::MatchesScreenReference;
using testing::RunScripted;
using testing::ScriptedPlatform;

TEST(ShellScreens, EachPageAsShown) {
  const Key kRight = Key::Extended(scan::kRight);
  const Key kEnter = Key::Char(13);
  struct Case {
    const char* name;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"start_up", {}},
      {"menu_bar", {Key::Char(27)}},
      {"menu_bar_on_exit", {Key::Char(27), Key::Extended(scan::kLeft)}},
      {"info_from_menu", {Key::Char(27), kRight, kRight, kEnter}},
      // "1-3" is -2: an illegal function; Enter restarts the program.
      {"illegal_choice", testing::KeysOf("1-3\r")},
      {"after_restart", testing::KeysOf("1-3\r\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform platform(c.keys);
    RunScripted(platform);
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_TRUE(MatchesScreenReference(platform.last_presented, "shell", c.name));
  }
}

}  // namespace
}  // namespace debtrix
