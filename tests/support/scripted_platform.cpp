#include "support/scripted_platform.h"

#include "ui/cp437.h"

namespace debtrix::testing {

std::vector<std::string> BlankPageWith(const std::vector<PlacedText>& texts) {
  std::vector<std::string> rows(Screen::kRows, std::string(Screen::kColumns, ' '));
  for (const PlacedText& t : texts)
    rows[static_cast<size_t>(t.row - 1)].replace(static_cast<size_t>(t.column - 1), t.text.size(),
                                                 t.text);
  return rows;
}

std::vector<Key> KeysOf(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key::Char(static_cast<uint8_t>(c)));
  return keys;
}

ScriptedPlatform& ScriptedPlatform::Type(std::string_view text) {
  for (Key key : KeysOf(text)) keys_.push_back(key);
  return *this;
}

ScriptedPlatform& ScriptedPlatform::Press(Key key) {
  keys_.push_back(key);
  return *this;
}

void ScriptedPlatform::Present(const Screen& screen) {
  ++presents;
  last_presented = screen;
}

Key ScriptedPlatform::ReadKey() {
  if (keys_.empty()) throw EndOfInput{0};
  Key key = keys_.front();
  keys_.pop_front();
  ++keys_read;
  return key;
}

PrinterStatus ScriptedPlatform::PrinterPut(uint8_t character) {
  if (fail_after >= 0 && static_cast<long>(printer_bytes.size()) >= fail_after) return fail_status;
  printer_bytes.push_back(static_cast<char>(character));
  job_.push_back(static_cast<char>(character));
  return PrinterStatus::Ok;
}

PrinterStatus ScriptedPlatform::EndPrinterJob() {
  if (!job_.empty()) printer_jobs.push_back(job_);
  job_.clear();
  return PrinterStatus::Ok;
}

PrinterStatus ScriptedPlatform::PrintScreen(const Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= Screen::kRows; ++r) rows.push_back(screen.RowText(r));
  screen_prints.push_back(rows);
  return print_screen_status;
}

std::string CellsUtf8(const Screen& screen, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) {
    uint8_t ch = screen.At(row, c).character;
    AppendUtf8(text, ch == 0 ? U' ' : Cp437ToUnicode(ch));
  }
  return text;
}

std::string RowUtf8(const Screen& screen, int row) {
  return CellsUtf8(screen, row, 1, 80);
}

}  // namespace debtrix::testing
