// The platform seam: everything the program needs from the machine it runs
// on comes through this one interface. Two real implementations: the
// terminal (ncursesw, with the system's spooler or a file as printer) and the
// scripted platform of the tests.
#pragma once

#include <cstdint>
#include <string>

#include "ui/screen.h"

namespace debtrix {

// A key as the PC keyboard gives it: an ordinary character code, or code 0
// with the scan code of an extended key.
struct Key {
  uint8_t code = 0;
  uint8_t scan = 0;

  static constexpr Key Char(uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(uint8_t scan_code) { return Key{0, scan_code}; }
  bool extended() const { return code == 0; }
  friend bool operator==(const Key&, const Key&) = default;
};

// PC scan codes of the extended keys the program knows.
namespace scan {
inline constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
inline constexpr uint8_t kInsert = 82, kDelete = 83;
inline constexpr uint8_t kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr uint8_t kShiftTab = 15, kKeypadCentre = 76;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPageDown = 118, kCtrlHome = 119;
inline constexpr uint8_t kCtrlPageUp = 132, kCtrlUp = 141, kCtrlDown = 145;
}  // namespace scan

// What the printer says after a character.
enum class PrinterStatus { Ok, TimeOut, IoError, PaperOut };

// Thrown by ReadKey when no key can ever come again (the scripted keys ran
// out, the terminal went away, or a terminating signal arrived). The run
// loop lets it through; main gives the terminal back and ends.
struct EndOfInput {
  int exit_status = 0;
};

// Thrown when the user breaks off an answer with Ctrl+C or Ctrl+Break; main
// writes "*Break*" on the restored terminal and ends.
struct BreakRequested {};

class Platform;
// The refusal beep of a key that is not taken: a high and a low tick.
void RefusalBeep(Platform& platform);

class Platform {
 public:
  virtual ~Platform() = default;

  // Display: mirror the Screen. Called before every wait for a key.
  virtual void Present(const Screen& screen) = 0;

  // Keyboard.
  virtual Key ReadKey() = 0;  // blocks; may throw EndOfInput
  // The Num Lock flag that the selectors clear.
  virtual bool num_lock() const = 0;
  virtual void set_num_lock(bool on) = 0;

  // Speaker: a tone of hz for ticks of 1/18.2 s, played without waiting.
  virtual void Tone(int hz, int ticks) = 0;

  // Line printer, one character at a time; the status after each. A job
  // begins with the first character after EndPrinterJob (or the start) and
  // EndPrinterJob hands it over, giving the status of the hand-over.
  virtual PrinterStatus PrinterPut(uint8_t character) = 0;
  virtual PrinterStatus EndPrinterJob() = 0;

  // Print-screen service: the characters of all 25 rows as one job; the
  // status of the whole job.
  virtual PrinterStatus PrintScreen(const Screen& screen) = 0;
};

inline void RefusalBeep(Platform& platform) {
  platform.Tone(1000, 1);
  platform.Tone(500, 1);
}

}  // namespace debtrix
