/*
 * Keeps a grid of character cells and moves a cursor through it as text is written. Text goes
 * through Put, which stores a cell, then Advance, which calls EndLine after the last column.
 * WriteRun fills cells directly and leaves the cursor alone.
 */
#include "ui/screen.h"

#include <cstdio>

namespace debtrix {

Screen::Screen() = default;

// Nothing is clamped: Put indexes the grid with these, so they must lie within 1-25 and 1-80.
void Screen::SetCursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void Screen::SetColour(int foreground, int background) {
  // Bit 4 is kept for blinking: 20 yields colour 4 plus 0x80.
  foreground_ = foreground & 31;
  background_ = background & 7;
}

void Screen::SetForeground(int foreground) {
  foreground_ = foreground & 31;
}

void Screen::Put(uint8_t character, uint8_t attribute) {
  if (cursor_row_ == kRows) row25_touched_ = true;
  cells_[cursor_row_ - 1][cursor_column_ - 1] = Cell{character, attribute};
}

void Screen::ScrollUp() {
  // The last copy is index 23 into 22, so index 24, which is row 25, stays untouched.
  for (int r = 0; r < kRows - 2; ++r) cells_[r] = cells_[r + 1];
  for (auto& cell : cells_[kRows - 2]) cell = Cell{' ', CurrentAttribute()};
}

void Screen::EndLine() {
  cursor_column_ = 1;
  if (cursor_row_ >= kRows - 1) {
    ScrollUp();
    cursor_row_ = kRows - 1;
  } else {
    ++cursor_row_;
  }
}

void Screen::Advance() {
  if (cursor_column_ < kColumns) {
    ++cursor_column_;
  } else {
    EndLine();
  }
}

void Screen::Write(uint8_t character) {
  Put(character, CurrentAttribute());
  Advance();
}

void Screen::Write(std::string_view text) {
  for (char c : text) Write(static_cast<uint8_t>(c));
}

void Screen::WriteRun(uint8_t character, uint8_t attribute, int count) {
  // Counted from 0, so (2, 1) is 80; a run stops at 2000 instead of scrolling.
  int index = (cursor_row_ - 1) * kColumns + (cursor_column_ - 1);
  for (int i = 0; i < count && index < kRows * kColumns; ++i, ++index) {
    if (index / kColumns == kRows - 1) row25_touched_ = true;
    cells_[index / kColumns][index % kColumns] = Cell{character, attribute};
  }
}

void Screen::WriteKeepingAttributes(std::string_view text) {
  for (char c : text) {
    Put(static_cast<uint8_t>(c), cells_[cursor_row_ - 1][cursor_column_ - 1].attribute);
    Advance();
  }
}

void Screen::Clear() {
  for (auto& row : cells_)
    for (auto& cell : row) cell = Cell{' ', CurrentAttribute()};
  cursor_row_ = 1;
  cursor_column_ = 1;
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text.push_back(static_cast<char>(cell.character));
  return text;
}

std::string Screen::RowAttributes(int row) const {
  std::string text;
  char hex[3];
  for (const Cell& cell : cells_[row - 1]) {
    // Two digits and the terminator fill hex exactly.
    std::snprintf(hex, sizeof hex, "%02x", cell.attribute);
    text += hex;
  }
  return text;
}

}  // namespace debtrix
