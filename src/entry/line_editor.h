// The one-line editor that every answer is typed in.
//
// It starts at the screen's cursor (the cell right after the prompt) and
// echoes in the current colour, which it never changes. The text wraps after
// column 80 like any screen text, and a wrap past row 24 scrolls rows 1-24;
// the editor moves its start with the scroll, so its cells stay in step.
//
// Keys (code, or scan code of an extended key):
//   Enter 13             ends the answer (the whole text); insert mode off
//   Backspace 8          deletes the character left of the cursor
//   Del 127, ext 83      deletes at the cursor; the rest closes up
//   Left 29, ext 75      one left; insert mode off
//   Right 28, ext 77     one right; insert mode off
//   End 14, ext 79       to the end; insert mode off
//   Ctrl+End 5, ext 117  removes from the cursor to the end; insert mode off
//   Esc 27               removes everything; insert mode off
//   Ins 18, ext 82       switches insert mode over
//   Tab 9                8 - (column mod 8) spaces; refused when the length
//                        would reach 255
//   Ctrl+C 3             "*Break*" on the next row, throws BreakRequested
//   Ctrl+PgDn ext 118    types character 1
//   codes 2 6 10 11 12 30 31, ext 72 80 71 119 115 116 28 and every other
//   extended key: the refusal beep
//   any other code       typed (overwrite or insert; at most 255 characters)
#pragma once

#include <string>

#include "ui/session.h"

namespace debtrix {

class LineEditor {
 public:
  static constexpr int kMaxLength = 255;

  // Begins an empty answer at the screen's cursor.
  explicit LineEditor(Session& session);

  // Handles one key; true when it was Enter. May throw BreakRequested.
  bool HandleKey(Key key);

  // Shows the hardware cursor at the cursor cell, in insert mode as a block.
  void ShowCursor();
  void HideCursor();

  // Puts the cursor where it belongs once Enter ended the answer: right
  // after the text, or column 1 of the next row.
  void Finish(bool stay_on_line);

  const std::string& text() const { return text_; }
  int cursor_index() const { return cursor_; }
  // Screen cells of the first character, of the cursor and right after the
  // last character (1-based).
  int start_row() const { return RowOf(start_); }
  int start_column() const { return ColumnOf(start_); }
  int cursor_row() const { return RowOf(start_ + cursor_); }
  int cursor_column() const { return ColumnOf(start_ + cursor_); }
  int end_row() const { return RowOf(start_ + Length()); }
  int end_column() const { return ColumnOf(start_ + Length()); }

 private:
  int Length() const { return static_cast<int>(text_.size()); }
  static int RowOf(int cell);
  static int ColumnOf(int cell);

  void Type(uint8_t character);
  void TypeTab();
  void DeleteAtCursor();
  void BlankFrom(int index);
  [[noreturn]] void Break();
  void RefusalBeep();
  void SetInsertMode(bool on) { session_.state.insert_mode = on; }
  // Writes one character at the cell of text index `index`, following a
  // scroll that the write may cause.
  void PutAt(int index, uint8_t character);
  void RewriteFrom(int index);
  void PlaceCursor();

  Session& session_;
  std::string text_;
  int cursor_ = 0;
  int start_ = 0;  // cell of the first character, counted from (1, 1) row by row
};

// Runs the editor from the screen's cursor until Enter and returns the text,
// with the cursor placed as Finish(stay_on_line) says.
std::string EditLine(Session& session, bool stay_on_line);

}  // namespace debtrix
