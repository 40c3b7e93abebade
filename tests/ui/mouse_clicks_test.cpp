/*
 * Checks that a mouse click turns into the keys that would do the same from the current screen.
 * KeysForClick is given just the screen and the clicked cell, so the helpers draw a menu, bar,
 * pause or question as it looks while it waits, highlight included. The table compares the
 * resulting keys directly. ClickingPlatform then passes such keys to the real SelectBarItem to
 * show that they end on the clicked slot.
 */
#include "ui/mouse_clicks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "ui/canvas.h"
#include "ui/function_bar.h"

namespace debtrix {
namespace {

using testing::ScriptedPlatform;

const Key kRight = Key::Extended(scan::kRight);
const Key kDown = Key::Extended(scan::kDown);
const Key kUp = Key::Extended(scan::kUp);
const Key kEnter = Key::Char(13);

void Label(Screen& screen, const char* label) {
  screen.SetCursor(1, 69);
  screen.SetColour(0, 7);
  screen.WriteLine(label);
}

// The main menu waiting with `highlighted` (0: none, as while a hidden
// choice is read).
void Menu(Session& s, int highlighted) {
  InitCanvas(s);
  MenuWindow(s);
  Label(s.screen, "    MENU   ");
  // Option n stands on row 5 + n, so the six options fill rows 6 to 11. With highlighted at 0 no
  // option is lit.
  for (int option = 1; option <= 6; ++option) {
    s.screen.SetCursor(5 + option, 4);
    const bool lit = option == highlighted;
    s.screen.SetColour(lit ? 15 : 0, lit ? 0 : 7);
    s.screen.WriteLine(std::to_string(option) + ". An option of the menu      ");
  }
}

// The function bar waiting on `item`.
void Bar(Session& s, int item) {
  InitCanvas(s);
  BarItems(s);
  Label(s.screen, "  FUNCTION ");
  // The slots start 11 columns apart, so item 3 is at 4 + 22 = 26. The marker goes on after
  // BarItems, which would otherwise draw over it.
  s.screen.SetCursor(23, 4 + 11 * (item - 1));
  s.screen.SetColour(15, 0);
  s.screen.Write(16);
}

void Pause(Session& s) {
  InitCanvas(s);
  s.screen.SetCursor(20, 18);
  s.screen.SetColour(15, 0);
  s.screen.Write("Press ENTER key to Continue or ESCape to Quit");
}

void Question(Session& s) {
  InitCanvas(s);
  QuestionWindow(s);
  s.screen.SetCursor(9, 15);
  s.screen.Write("Do you want a table of payments (Y/N)-");
}

std::vector<Key> Rights(int n) {
  return std::vector<Key>(n, kRight);
}
std::vector<Key> Then(std::vector<Key> keys, Key last) {
  keys.push_back(last);
  return keys;
}

TEST(KeysForClick, ClicksAreTheKeysThatDoTheSame) {
  struct Case {
    const char* name;
    std::function<void(Session&)> screen;
    int row, column;
    std::vector<Key> keys;
  };
  // From option 2 a click on row 10, option 5, takes three Downs and Enter. From the menu the
  // first Right reaches MAIN, so EXIT takes four. On the bar the way is to the right even for a
  // slot on the left: from EXIT one Right wraps to MAIN. An empty list means that the click does
  // nothing.
  const Case cases[] = {
      {"menu: the highlighted option", [](Session& s) { Menu(s, 1); }, 6, 10, {kEnter}},
      {"menu: an option below",
       [](Session& s) { Menu(s, 2); },
       10,
       4,
       {kDown, kDown, kDown, kEnter}},
      {"menu: an option above",
       [](Session& s) { Menu(s, 6); },
       6,
       38,
       {kUp, kUp, kUp, kUp, kUp, kEnter}},
      {"menu: right of the options", [](Session& s) { Menu(s, 1); }, 7, 39, {}},
      {"menu: the window's title", [](Session& s) { Menu(s, 1); }, 4, 10, {}},
      {"menu: reading a hidden choice", [](Session& s) { Menu(s, 0); }, 7, 10, {}},
      {"menu: MAIN on the bar", [](Session& s) { Menu(s, 3); }, 23, 5, {kRight, kEnter}},
      {"menu: EXIT on the bar", [](Session& s) { Menu(s, 3); }, 23, 45, Then(Rights(4), kEnter)},
      {"menu: an empty slot", [](Session& s) { Menu(s, 3); }, 23, 50, {}},
      {"bar: the highlighted slot", [](Session& s) { Bar(s, 2); }, 23, 15, {kEnter}},
      {"bar: a slot to the right", [](Session& s) { Bar(s, 1); }, 23, 28, Then(Rights(2), kEnter)},
      {"bar: a slot to the left wraps", [](Session& s) { Bar(s, 4); }, 23, 12,
       Then(Rights(1), kEnter)},
      {"bar: between slots", [](Session& s) { Bar(s, 1); }, 23, 13, {}},
      {"bar: above it", [](Session& s) { Bar(s, 1); }, 22, 5, {}},
      {"pause: anywhere", [](Session& s) { Pause(s); }, 5, 30, {kEnter}},
      {"pause: on the prompt", [](Session& s) { Pause(s); }, 20, 20, {kEnter}},
      {"a Y/N question", [](Session& s) { Question(s); }, 9, 20, {}},
      {"a Y/N question, on the bar row", [](Session& s) { Question(s); }, 23, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform platform;
    Session session(platform);
    c.screen(session);
    EXPECT_EQ(KeysForClick(session.screen, c.row, c.column), c.keys);
  }
}

// A platform whose script holds clicks as well as keys; a click is turned
// into keys against the screen as last presented, as the terminal does.
class ClickingPlatform : public ScriptedPlatform {
 public:
  void Click(int row, int column) { clicks_.push_back({row, column}); }
  Key ReadKey() override {
    // A click is translated only after the scripted keys are used up, because its keys depend on
    // where the highlight stands by then. Translated keys are handed out one for each call. A
    // click that gives none falls through to the base class, whose empty script ends the input.
    if (pending_.empty() && keys_left() == 0 && !clicks_.empty()) {
      const auto [row, column] = clicks_.front();
      clicks_.erase(clicks_.begin());
      pending_ = KeysForClick(last_presented, row, column);
    }
    if (!pending_.empty()) {
      const Key key = pending_.front();
      pending_.erase(pending_.begin());
      return key;
    }
    return ScriptedPlatform::ReadKey();
  }

 private:
  std::vector<std::pair<int, int>> clicks_;
  std::vector<Key> pending_;
};

// Wherever the bar's highlight stands, a click on a slot chooses that slot.
TEST(KeysForClick, AClickOnTheBarChoosesThatSlot) {
  // Goes through all 16 pairs of start and target. With start 3 and item 1, two Rights put the
  // highlight on INFO; the click at column 7 then gives two more Rights, past EXIT to MAIN, and
  // Enter.
  for (int start = 1; start <= 4; ++start) {
    for (int item = 1; item <= 4; ++item) {
      SCOPED_TRACE(std::to_string(start) + " -> " + std::to_string(item));
      ClickingPlatform platform;
      for (int i = 1; i < start; ++i) platform.Press(kRight);
      Session session(platform);
      InitCanvas(session);
      BarItems(session);
      // The keys that move the highlight first, then the click.
      platform.Click(23, 4 + 11 * (item - 1) + 3);
      EXPECT_EQ(static_cast<int>(SelectBarItem(session)) + 1, item);
    }
  }
}

}  // namespace
}  // namespace debtrix
