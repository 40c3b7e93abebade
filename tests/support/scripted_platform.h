// The scripted platform: keys from a list, everything else recorded.
// Running out of keys ends the run: ReadKey throws EndOfInput.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform.h"
#include "ui/screen.h"

namespace debtrix::testing {

struct ToneCall {
  int hz = 0;
  int ticks = 0;
  friend bool operator==(const ToneCall&, const ToneCall&) = default;
};

class ScriptedPlatform : public Platform {
 public:
  ScriptedPlatform() = default;
  explicit ScriptedPlatform(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}

  // Queues keys. Text is typed character by character ("\r" is Enter,
  // "\x1b" Esc); Extended queues a cursor or function key.
  ScriptedPlatform& Type(std::string_view text);
  ScriptedPlatform& Enter() { return Press(Key::Char(13)); }
  ScriptedPlatform& Esc() { return Press(Key::Char(27)); }
  ScriptedPlatform& Press(Key key);
  ScriptedPlatform& Extended(uint8_t scan_code) { return Press(Key::Extended(scan_code)); }

  void Present(const Screen& screen) override;
  Key ReadKey() override;
  bool num_lock() const override { return num_lock_; }
  void set_num_lock(bool on) override { num_lock_ = on; }
  void Tone(int hz, int ticks) override { tones.push_back({hz, ticks}); }
  PrinterStatus PrinterPut(uint8_t character) override;
  PrinterStatus EndPrinterJob() override;
  PrinterStatus PrintScreen(const Screen& screen) override;

  // What the program did.
  std::vector<ToneCall> tones;
  std::string printer_bytes;                            // everything sent with PrinterPut
  std::vector<std::string> printer_jobs;                // finished printer jobs
  std::vector<std::vector<std::string>> screen_prints;  // 25 rows each, code page 437
  int presents = 0;
  int keys_read = 0;
  Screen last_presented;

  // Printer faults to simulate: after `fail_after` characters every put
  // returns `fail_status`.
  long fail_after = -1;
  PrinterStatus fail_status = PrinterStatus::IoError;
  // What every print-screen job reports (the screen is recorded all the same).
  PrinterStatus print_screen_status = PrinterStatus::Ok;

  size_t keys_left() const { return keys_.size(); }

 private:
  std::deque<Key> keys_;
  std::string job_;
  bool num_lock_ = true;
};

// What the print-screen service sends for a page that holds only these
// texts: 25 rows of 80 blanks with each text placed at its (row, column).
struct PlacedText {
  int row;
  int column;
  std::string text;
};
std::vector<std::string> BlankPageWith(const std::vector<PlacedText>& texts);

// Text as the keys that type it, one character a key ("\r" is Enter).
std::vector<Key> KeysOf(std::string_view text);

// A row of the Screen as UTF-8 text (code page 437 glyphs; character 0 as a
// space), for readable comparisons.
std::string RowUtf8(const Screen& screen, int row);
// Columns first..last (1-based, inclusive) of a row as UTF-8.
std::string CellsUtf8(const Screen& screen, int row, int first, int last);

}  // namespace debtrix::testing
