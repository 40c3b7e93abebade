#include "ui/function_bar.h"

#include <array>
#include <string_view>

#include "ui/canvas.h"

namespace debtrix {

namespace {

struct BarItem {
  std::string_view name;  // eight characters
  std::string_view help;  // holds the item's keyword
};

constexpr std::array<BarItem, 4> kBarItems{{
    {"MAIN    ", "Press ENTER key to Select from MAIN menu"},
    {"PRINT   ", "Press ENTER key to PRINT this Page"},
    {"INFO    ", "Press ENTER key to view Program INFO"},
    {"EXIT    ", "To EXIT this Program Press ENTER key"},
}};

constexpr int kItemCount = 4;
constexpr int kFirstSlotColumn = 4;
constexpr int kSlotSpacing = 11;
constexpr int kLastSlotColumn = kFirstSlotColumn + kSlotSpacing * (kItemCount - 1);
constexpr int kBarRow = 23;
constexpr uint8_t kMarker = 16;

constexpr std::string_view kHelpText =
    "Use \x1b \x1a cursor keys for Functions or \x18 cursor key to exit";

const BarItem& Item(int j) {
  return kBarItems[j - 1];
}

// The keyword is the name up to its first space.
std::string_view Keyword(const BarItem& item) {
  return item.name.substr(0, item.name.find(' '));
}

void DrawItem(Screen& screen, int j, int column, uint8_t marker, int foreground) {
  screen.SetCursor(kBarRow, column);
  screen.SetColour(foreground, 0);
  screen.Write(marker);
  screen.WriteLine(Item(j).name);
}

void DrawAtRest(Screen& screen, int j, int column) {
  DrawItem(screen, j, column, ' ', 7);
}

// The help text on row 22 from column 3, its keyword in white where it
// falls inside the text.
void Explain(Screen& screen, int j) {
  const BarItem& item = Item(j);
  const std::string_view keyword = Keyword(item);
  const size_t at = item.help.find(keyword);
  screen.SetCursor(22, 3);
  screen.SetColour(7, 0);
  screen.Write(item.help.substr(0, at));
  screen.SetColour(15, 0);
  screen.SetCursor(22, static_cast<int>(at) + 3);
  screen.Write(keyword);
  screen.SetColour(7, 0);
  screen.WriteLine(item.help.substr(at + keyword.size()));
}

}  // namespace

void BarItems(Session& session) {
  RestoreMessageRow(session);
  for (int j = 1; j <= kItemCount; ++j)
    DrawAtRest(session.screen, j, kFirstSlotColumn + kSlotSpacing * (j - 1));
}

int FunctionBar(Session& session) {
  Screen& screen = session.screen;
  RestoreKeyHelpRow(session);
  screen.SetCursor(1, 69);
  screen.SetColour(0, 7);
  screen.WriteLine("  FUNCTION ");
  int j = 1;
  int x = kFirstSlotColumn;
  ShowBandText(session, 24, 13, kHelpText);
  if (session.platform.num_lock()) session.platform.set_num_lock(false);

  for (;;) {
    DrawItem(screen, j, x, kMarker, 15);
    Explain(screen, j);
    const Key key = session.ReadKey();
    const uint8_t code = key.extended() ? key.scan : key.code;
    if (key.extended()) {
      if (code == scan::kRight) {
        DrawAtRest(screen, j, x);
        x += kSlotSpacing;
        ++j;
        RestoreMessageRow(session);
        if (j > kItemCount) {
          j = 1;
          x = kFirstSlotColumn;
        }
        continue;
      }
      if (code == scan::kLeft) {
        DrawAtRest(screen, j, x);
        x -= kSlotSpacing;
        --j;
        RestoreMessageRow(session);
        if (j == 0) {
          j = kItemCount;
          x = kLastSlotColumn;
        }
        continue;
      }
      if (code == scan::kUp && Item(1).name == "MAIN    ") {
        DrawAtRest(screen, j, x);
        RestoreKeyHelpRow(session);
        RestoreMessageRow(session);
        screen.SetColour(7, 0);
        return kBarMain;
      }
    }
    if (code == 13) {
      DrawItem(screen, j, x, ' ', 1);
      RestoreMessageRow(session);
      RestoreKeyHelpRow(session);
      screen.SetColour(7, 0);
      return j;
    }
  }
}

void PrintScreen(Session& session) {
  BiosServiceCall(session, {.interrupt = 5});
}

}  // namespace debtrix
