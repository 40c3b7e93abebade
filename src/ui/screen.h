// The Screen: 25 rows by 80 columns of code page 437 cells, one cursor and
// one current colour. It is the truth of what the program shows; a terminal
// only mirrors it, and tests read it.
//
// Positions are 1-based (row, column). Writing follows the text screen's
// rules: text wraps after column 80, a line end moves to column 1 of the next
// row, and moving down from row 24 scrolls rows 1-24 up by one, leaving row 25.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace debtrix {

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// background (0-7) x 16 + foreground (0-15), plus 128 for blinking.
constexpr uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<uint8_t>(((background & 7) << 4) | (foreground & 15) |
                              (foreground >= 16 ? 0x80 : 0));
}

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  Screen();

  // Canvas operations.
  void SetCursor(int row, int column);
  // Colour f on b: f 0-31 (16-31 blink), b 0-7.
  void SetColour(int foreground, int background);
  void SetForeground(int foreground);
  // Text at the cursor in the current colour; wraps after column 80.
  void Write(std::string_view text);
  void Write(uint8_t character);
  // Cursor to column 1 of the next row; from row 24 (or 25) scroll rows 1-24.
  void EndLine();
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  // One character with one attribute, n times from the cursor onward along
  // the rows; the cursor does not move. Cells past (25, 80) are dropped.
  void WriteRun(uint8_t character, uint8_t attribute, int count);
  // Teletype text that keeps every cell's attribute; the cursor moves on.
  void WriteKeepingAttributes(std::string_view text);
  // All 25 rows become spaces in the current colour; cursor to (1, 1).
  void Clear();

  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  Cell& At(int row, int column) { return cells_[row - 1][column - 1]; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  uint8_t CurrentAttribute() const { return MakeAttribute(foreground_, background_); }

  // The hardware cursor: shown only while the line editor waits for a key.
  bool cursor_visible = false;
  bool cursor_block = false;  // insert mode's taller cursor

  // For tests and printing: the characters of a row (code page 437 bytes).
  std::string RowText(int row) const;
  // A row's attributes as two hex digits per cell.
  std::string RowAttributes(int row) const;
  // Whether row 25 was ever written other than by Clear (an invariant check).
  bool row25_touched() const { return row25_touched_; }

 private:
  void Put(uint8_t character, uint8_t attribute);
  void Advance();
  void ScrollUp();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool row25_touched_ = false;
};

}  // namespace debtrix
