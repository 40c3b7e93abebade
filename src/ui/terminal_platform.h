// The real platform: the terminal on standard input and output (ncursesw),
// the terminal bell as the speaker, and a Printer.
//
// The terminal is taken on construction (alternate screen, raw keys, no
// echo) and given back, exactly as it was, by Restore() or the destructor.
// It is also given back when the program dies: on std::terminate, on a
// crashing signal and on any other signal that ends it at once (SIGQUIT,
// SIGUSR1, ...), with only async-signal-safe steps. SIGTERM, SIGHUP and
// SIGINT from outside wake a waiting ReadKey, which throws EndOfInput with
// 128 + the signal number; a second one before that ends the program at
// once, terminal restored. A closed terminal ends input with 128 + SIGHUP.
// While the printer is waited for, those signals and a closed terminal end
// the program the same way, and Ctrl+C throws BreakRequested; the job is
// handed over as it stands.
//
// The Screen is mirrored as a diff against the last one presented, with a
// single refresh. The glyphs go out in the locale's encoding; where that is
// not UTF-8, boxes, shades and arrows come from the terminal's line-drawing
// set, or are ASCII stand-ins. The window's size is the terminal's own, not
// that of exported LINES and COLUMNS. A window smaller than 80 x 25 shows
// one line saying so, with its size, until it is resized; a larger one has
// the screen in its middle, kept there on resize.
//
// Where the terminal reports mouse clicks, a left click becomes the keys
// that do the same on the screen as it stands (KeysForClick); the reports
// are switched off again on every way out.
#pragma once

#include <memory>
#include <optional>

#include "ui/platform.h"
#include "ui/printer.h"

namespace debtrix {

inline constexpr const char* kTooSmallMessage =
    "Debtrix needs a terminal of at least 80 columns and 25 rows";
// How long a lone Esc waits for the rest of a key sequence.
inline constexpr int kEscapeDelayMilliseconds = 50;

class TerminalPlatform final : public Platform {
 public:
  // Throws std::runtime_error when standard input and output are not a
  // terminal that can be used.
  explicit TerminalPlatform(Printer& printer);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  // Gives the terminal back; later calls do nothing.
  void Restore();

  void Present(const Screen& screen) override;
  Key ReadKey() override;
  bool num_lock() const override { return num_lock_; }
  void set_num_lock(bool on) override;
  void Tone(int hz, int ticks) override;
  PrinterStatus PrinterPut(uint8_t character) override;
  PrinterStatus EndPrinterJob() override;
  PrinterStatus PrintScreen(const Screen& screen) override;

 private:
  struct Terminal;

  Printer& printer_;
  std::unique_ptr<Terminal> terminal_;
  bool num_lock_ = true;
};

}  // namespace debtrix
