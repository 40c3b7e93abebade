/*
 * Edits one line of text in place on the screen, key by key, until Enter. EditLine shows the
 * cursor, reads a key and passes it to HandleKey, which changes the text and repaints from the
 * first cell affected. Every screen position is the start cell plus a text index, so all text is
 * painted through PutAt, which corrects the start when a write scrolls. Insert mode is kept in the
 * session, not in the editor.
 */
#include "entry/line_editor.h"

#include <algorithm>

namespace debtrix {
namespace {

constexpr int kCells = Screen::kRows * Screen::kColumns;

// Editing codes; extended keys are translated into them first.
constexpr uint8_t kCtrlPageDownCode = 1;
constexpr uint8_t kBreakCode = 3;
constexpr uint8_t kCtrlEndCode = 5;
constexpr uint8_t kBackspaceCode = 8;
constexpr uint8_t kTabCode = 9;
constexpr uint8_t kEnterCode = 13;
constexpr uint8_t kEndCode = 14;
constexpr uint8_t kInsertCode = 18;
constexpr uint8_t kEscCode = 27;
constexpr uint8_t kRightCode = 28;
constexpr uint8_t kLeftCode = 29;
constexpr uint8_t kDeleteCode = 127;

// Counts from 0, row by row: (1, 1) is 0 and (2, 1) is 80.
int CellOf(const Screen& screen) {
  return (screen.cursor_row() - 1) * Screen::kColumns + (screen.cursor_column() - 1);
}

// The editing code of an extended key; 0 for one that is refused.
uint8_t TranslateExtended(uint8_t scan_code) {
  switch (scan_code) {
    case scan::kDelete:
      return kDeleteCode;
    case scan::kLeft:
      return kLeftCode;
    case scan::kRight:
      return kRightCode;
    case scan::kEnd:
      return kEndCode;
    case scan::kCtrlEnd:
      return kCtrlEndCode;
    case scan::kInsert:
      return kInsertCode;
    // HandleKey has no case for this code, so it falls to the default there and is typed.
    case scan::kCtrlPageDown:
      return kCtrlPageDownCode;
    default:
      return 0;
  }
}

}  // namespace

LineEditor::LineEditor(Session& session) : session_(session), start_(CellOf(session.screen)) {}

// The editor starts on rows 1-24 and a text spans at most four rows, so a
// cell stays on the screen; the clamp only keeps a stray start in bounds.
int LineEditor::RowOf(int cell) {
  return std::clamp(cell, 0, kCells - 1) / Screen::kColumns + 1;
}

int LineEditor::ColumnOf(int cell) {
  return std::clamp(cell, 0, kCells - 1) % Screen::kColumns + 1;
}

void LineEditor::PlaceCursor() {
  session_.screen.SetCursor(cursor_row(), cursor_column());
}

void LineEditor::PutAt(int index, uint8_t character) {
  Screen& screen = session_.screen;
  const int cell = start_ + index;
  screen.SetCursor(RowOf(cell), ColumnOf(cell));
  screen.Write(character);
  // Writing the last cell of row 24 scrolls the screen up a row: the text's
  // cells move up with it.
  const int moved_up = cell + 1 - CellOf(screen);
  // A write at cell 1919, the end of row 24, would leave the cursor at 1920. After the scroll it
  // stands at 1840, so the start drops by 80.
  if (moved_up > 0) start_ -= moved_up;
}

void LineEditor::RewriteFrom(int index) {
  // PutAt reads the start afresh for each index, so a scroll halfway through does not misplace the
  // rest.
  for (int i = index; i < Length(); ++i) PutAt(i, static_cast<uint8_t>(text_[i]));
}

void LineEditor::RefusalBeep() {
  debtrix::RefusalBeep(session_.platform);
}

void LineEditor::Type(uint8_t character) {
  const bool at_end = cursor_ == Length();
  // At the end there is nothing to overwrite, so the character is inserted in either mode. Only
  // this branch lengthens the text, so overwriting still works at 255 characters.
  if (at_end || session_.state.insert_mode) {
    if (Length() >= kMaxLength) {
      RefusalBeep();
      return;
    }
    text_.insert(text_.begin() + cursor_, static_cast<char>(character));
    RewriteFrom(cursor_);
  } else {
    text_[cursor_] = static_cast<char>(character);
    PutAt(cursor_, character);
  }
  ++cursor_;
}

void LineEditor::TypeTab() {
  // Column 10 gives 6 spaces and ends on column 16; column 16 gives 8.
  const int spaces = 8 - cursor_column() % 8;
  // Checked for the whole tab first, so it is never half typed. The sum counts each space as
  // added, even when overwriting: at length 249, 6 spaces are refused.
  if (Length() + spaces >= kMaxLength) {
    RefusalBeep();
    return;
  }
  for (int i = 0; i < spaces; ++i) Type(' ');
}

void LineEditor::DeleteAtCursor() {
  if (cursor_ >= Length()) return;
  text_.erase(text_.begin() + cursor_);
  RewriteFrom(cursor_);
  // The text is already one shorter, so Length() is now the index of the cell its old last
  // character still fills.
  PutAt(Length(), ' ');
}

void LineEditor::BlankFrom(int index) {
  for (int i = index; i < Length(); ++i) PutAt(i, ' ');
  // Shortened only after the loop, which needs the old length to reach every cell. Moving the
  // cursor is left to the caller.
  text_.resize(index);
}

void LineEditor::Break() {
  Screen& screen = session_.screen;
  HideCursor();
  // From the end of the text, EndLine leads to a row below the whole answer, even a wrapped one.
  screen.SetCursor(end_row(), end_column());
  screen.EndLine();
  screen.Write("*Break*");
  throw BreakRequested{};
}

bool LineEditor::HandleKey(Key key) {
  uint8_t code = key.code;
  if (key.extended()) {
    code = TranslateExtended(key.scan);
    if (code == 0) {
      RefusalBeep();
      return false;
    }
  }
  switch (code) {
    case kEnterCode:
      SetInsertMode(false);
      return true;
    case kBackspaceCode:
      if (cursor_ > 0) {
        // Backspace is a step left followed by Del, so the two share one repaint.
        --cursor_;
        DeleteAtCursor();
      }
      break;
    case kDeleteCode:
      DeleteAtCursor();
      break;
    case kLeftCode:
      if (cursor_ > 0) --cursor_;
      SetInsertMode(false);
      break;
    case kRightCode:
      if (cursor_ < Length()) ++cursor_;
      SetInsertMode(false);
      break;
    case kEndCode:
      cursor_ = Length();
      SetInsertMode(false);
      break;
    case kCtrlEndCode:
      BlankFrom(cursor_);
      SetInsertMode(false);
      break;
    case kEscCode:
      BlankFrom(0);
      cursor_ = 0;
      SetInsertMode(false);
      break;
    case kInsertCode:
      SetInsertMode(!session_.state.insert_mode);
      break;
    case kTabCode:
      TypeTab();
      break;
    case kBreakCode:
      // Break throws, so control does not run on into the refusals below.
      Break();
    // Control codes that the editor refuses.
    case 2:
    case 6:
    case 10:
    case 11:
    case 12:
    case 30:
    case 31:
      RefusalBeep();
      break;
    default:
      Type(code);
      break;
  }
  // Repainting leaves the screen's cursor after the last cell written, so it goes back to the
  // editing position.
  PlaceCursor();
  return false;
}

void LineEditor::ShowCursor() {
  PlaceCursor();
  session_.screen.cursor_visible = true;
  session_.screen.cursor_block = session_.state.insert_mode;
}

void LineEditor::HideCursor() {
  session_.screen.cursor_visible = false;
  session_.screen.cursor_block = false;
}

void LineEditor::Finish(bool stay_on_line) {
  HideCursor();
  // Enter may come with the cursor in mid-text; moving to the end keeps later output off the
  // answer.
  session_.screen.SetCursor(end_row(), end_column());
  if (!stay_on_line) session_.screen.EndLine();
}

std::string EditLine(Session& session, bool stay_on_line) {
  LineEditor editor(session);
  for (;;) {
    editor.ShowCursor();
    const Key key = session.ReadKey();
    // Hidden while the key is handled, since repainting moves the cursor across the cells.
    editor.HideCursor();
    if (editor.HandleKey(key)) break;
  }
  editor.Finish(stay_on_line);
  return editor.text();
}

}  // namespace debtrix
