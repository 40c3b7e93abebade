#include "ui/mouse_clicks.h"

#include <optional>
#include <string_view>

namespace debtrix {
namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kBarMarker = 16;
constexpr uint8_t kHighlight = 0x0F;  // white on black

// The page label on the title bar says which selector waits.
constexpr int kLabelRow = 1, kLabelColumn = 69;
constexpr std::string_view kMenuLabel = "    MENU   ";
constexpr std::string_view kBarLabel = "  FUNCTION ";

// The menu's options: rows 6-11 from column 4, inside its window.
constexpr int kFirstOption = 6, kLastOption = 11;
constexpr int kOptionFirstColumn = 4, kOptionLastColumn = 38;

// The bar's four items: nine cells from column 4 + 11 x (item - 1).
constexpr int kBarRow = 23, kBarItems = 4, kSlotWidth = 9;
constexpr int SlotColumn(int item) {
  return 4 + 11 * (item - 1);
}

constexpr int kPauseRow = 20, kPauseColumn = 18;
constexpr std::string_view kPausePrompt = "Press ENTER key to Continue or ESCape to Quit";

bool Shows(const Screen& screen, int row, int column, std::string_view text) {
  return screen.RowText(row).compare(column - 1, text.size(), text) == 0;
}

std::optional<int> HighlightedOption(const Screen& screen) {
  for (int row = kFirstOption; row <= kLastOption; ++row) {
    if (screen.At(row, kOptionFirstColumn).attribute == kHighlight) return row;
  }
  return std::nullopt;
}

std::optional<int> HighlightedItem(const Screen& screen) {
  for (int item = 1; item <= kBarItems; ++item) {
    const Cell& marker = screen.At(kBarRow, SlotColumn(item));
    if (marker.character == kBarMarker && marker.attribute == kHighlight) return item;
  }
  return std::nullopt;
}

std::optional<int> ItemAt(int row, int column) {
  if (row != kBarRow) return std::nullopt;
  for (int item = 1; item <= kBarItems; ++item) {
    if (column >= SlotColumn(item) && column < SlotColumn(item) + kSlotWidth) return item;
  }
  return std::nullopt;
}

void Repeat(std::vector<Key>& keys, Key key, int times) {
  for (int i = 0; i < times; ++i) keys.push_back(key);
}

}  // namespace

std::vector<Key> KeysForClick(const Screen& screen, int row, int column) {
  std::vector<Key> keys;
  if (Shows(screen, kPauseRow, kPauseColumn, kPausePrompt)) {
    keys.push_back(Key::Char(kEnter));
    return keys;
  }
  const std::optional<int> item = ItemAt(row, column);
  if (Shows(screen, kLabelRow, kLabelColumn, kBarLabel)) {
    const std::optional<int> current = HighlightedItem(screen);
    if (!item || !current) return keys;
    Repeat(keys, Key::Extended(scan::kRight), (*item - *current + kBarItems) % kBarItems);
    keys.push_back(Key::Char(kEnter));
    return keys;
  }
  if (Shows(screen, kLabelRow, kLabelColumn, kMenuLabel)) {
    // Without a highlight the menu is reading a hidden choice: no click.
    const std::optional<int> current = HighlightedOption(screen);
    if (!current) return keys;
    if (item) {
      // Right leaves the menu for its bar, which starts on MAIN.
      keys.push_back(Key::Extended(scan::kRight));
      Repeat(keys, Key::Extended(scan::kRight), *item - 1);
      keys.push_back(Key::Char(kEnter));
      return keys;
    }
    if (row < kFirstOption || row > kLastOption || column < kOptionFirstColumn ||
        column > kOptionLastColumn)
      return keys;
    if (row > *current) Repeat(keys, Key::Extended(scan::kDown), row - *current);
    if (row < *current) Repeat(keys, Key::Extended(scan::kUp), *current - row);
    keys.push_back(Key::Char(kEnter));
  }
  return keys;
}

}  // namespace debtrix
