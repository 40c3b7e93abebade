#include "ui/function_bar.h"

#include <array>
#include <string_view>

#include "ui/canvas.h"

namespace debtrix {

namespace {

struct BarEntry {
  std::string_view name;  // eight characters
  std::string_view help;  // holds the item's keyword
};

constexpr std::array<BarEntry, 4> kBarItems{{
    {"MAIN    ", "Press ENTER key to Select from MAIN menu"},
    {"PRINT   ", "Press ENTER key to PRINT this Page"},
    {"INFO    ", "Press ENTER key to view Program INFO"},
    {"EXIT    ", "To EXIT this Program Press ENTER key"},
}};

constexpr int kItemCount = 4;
constexpr int kFirstSlotColumn = 4;
constexpr int kSlotSpacing = 11;
constexpr int kBarRow = 23;
constexpr uint8_t kMarker = 16;
constexpr uint8_t kEnter = 13;

constexpr std::string_view kHelpText =
    "Use \x1b \x1a cursor keys for Functions or \x18 cursor key to exit";

const BarEntry& Entry(int slot) {
  return kBarItems[static_cast<size_t>(slot)];
}

// The keyword is the name up to its first space.
std::string_view Keyword(const BarEntry& item) {
  return item.name.substr(0, item.name.find(' '));
}

constexpr int SlotColumn(int slot) {
  return kFirstSlotColumn + kSlotSpacing * slot;
}

void DrawItem(Screen& screen, int slot, uint8_t marker, int foreground) {
  screen.SetCursor(kBarRow, SlotColumn(slot));
  screen.SetColour(foreground, 0);
  screen.Write(marker);
  screen.WriteLine(Entry(slot).name);
}

void DrawAtRest(Screen& screen, int slot) {
  DrawItem(screen, slot, ' ', 7);
}

// The help text on row 22 from column 3, its keyword in white where it
// falls inside the text.
void Explain(Screen& screen, int slot) {
  const BarEntry& item = Entry(slot);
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

BarStep BarKeyStep(int slot, Key key) {
  if (key.extended()) {
    switch (key.scan) {
      case scan::kRight:
        return {BarAction::Move, (slot + 1) % kItemCount};
      case scan::kLeft:
        return {BarAction::Move, (slot + kItemCount - 1) % kItemCount};
      case scan::kUp:
        return {BarAction::Leave, slot};
      case kEnter:
        return {BarAction::Choose, slot};
      default:
        return {BarAction::Stay, slot};
    }
  }
  return {key.code == kEnter ? BarAction::Choose : BarAction::Stay, slot};
}

void BarItems(Session& session) {
  RestoreMessageRow(session);
  for (int slot = 0; slot < kItemCount; ++slot) DrawAtRest(session.screen, slot);
}

BarItem SelectBarItem(Session& session) {
  Screen& screen = session.screen;
  RestoreKeyHelpRow(session);
  screen.SetCursor(1, 69);
  screen.SetColour(0, 7);
  screen.WriteLine("  FUNCTION ");
  ShowBandText(session, 24, 13, kHelpText);
  if (session.platform.num_lock()) session.platform.set_num_lock(false);

  int slot = 0;
  for (;;) {
    DrawItem(screen, slot, kMarker, 15);
    Explain(screen, slot);
    const BarStep step = BarKeyStep(slot, session.ReadKey());
    switch (step.action) {
      case BarAction::Stay:
        break;
      case BarAction::Move:
        DrawAtRest(screen, slot);
        RestoreMessageRow(session);
        slot = step.slot;
        break;
      case BarAction::Leave:
        DrawAtRest(screen, slot);
        RestoreKeyHelpRow(session);
        RestoreMessageRow(session);
        screen.SetColour(7, 0);
        return BarItem::Main;
      case BarAction::Choose:
        // The chosen item in blue, without its marker.
        DrawItem(screen, slot, ' ', 1);
        RestoreMessageRow(session);
        RestoreKeyHelpRow(session);
        screen.SetColour(7, 0);
        return static_cast<BarItem>(slot);
    }
  }
}

BarChoice RunBar(Session& session, InfoPage info_page) {
  for (;;) {
    BarItems(session);
    switch (SelectBarItem(session)) {
      case BarItem::Main:
        return BarChoice::Main;
      case BarItem::Print:
        return BarChoice::Print;
      case BarItem::Info:
        info_page(session);
        break;
      case BarItem::Exit:
        return BarChoice::Exit;
    }
  }
}

void PrintScreen(Session& session) {
  BiosServiceCall(session, {.interrupt = 5});
}

}  // namespace debtrix
