#include "ui/terminal_platform.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <stdexcept>
#include <string>

#include "ui/cp437.h"
#include "ui/key_decoder.h"
#include "ui/mouse_clicks.h"
#include "ui/narrow_glyphs.h"
#include "ui/terminal_signals.h"
#include "ui/terminal_style.h"
#include "ui/terminfo.h"

namespace debtrix {
namespace {

bool Utf8Locale() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// How one code page 437 character is drawn: the text of its cell, and the
// line-drawing set where it comes from there.
struct CellGlyph {
  wchar_t text = L' ';
  attr_t attrs = A_NORMAL;
};

// In a locale that is not UTF-8 only what the locale can write in one byte
// and one column is written as it is; the rest comes from the terminal's
// line-drawing set or is an ASCII stand-in.
bool LocaleWritesInOneCell(wchar_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, character, &state) != static_cast<size_t>(-1) &&
         ::wcwidth(character) == 1;
}

CellGlyph GlyphOf(uint8_t character, bool utf8) {
  if (character == 0) return {};
  const auto unicode = static_cast<wchar_t>(Cp437ToUnicode(character));
  if (utf8 || LocaleWritesInOneCell(unicode)) return {unicode, A_NORMAL};
  const NarrowGlyph narrow = NarrowGlyphOf(character);
  // The terminal's description says which line-drawing characters it has.
  if (narrow.line_drawing != 0 &&
      (::acs_map[static_cast<unsigned char>(narrow.line_drawing)] & A_ALTCHARSET) != 0)
    return {static_cast<wchar_t>(narrow.line_drawing), A_ALTCHARSET};
  return {static_cast<wchar_t>(narrow.ascii), A_NORMAL};
}

// The code page 437 character of each byte from 0x80 in a locale of one
// byte a character.
KeyDecoder::EightBitTable EightBitTable() {
  KeyDecoder::EightBitTable table{};
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char c = static_cast<char>(byte);
    wchar_t wide = 0;
    std::mbstate_t state{};
    if (std::mbrtowc(&wide, &c, 1, &state) == 1)
      table[byte - 0x80] = UnicodeToCp437(static_cast<char32_t>(wide));
  }
  return table;
}

// How one attribute byte is drawn, worked out once.
struct CellLook {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool hidden = false;
  bool styled = false;
};

enum class CursorShape { Unknown, Hidden, Underline, Block };

// The notice of a window too small to show the screen, with the window's
// size: on one line where it has room, else the size on the line below.
std::wstring TooSmallMessage(int columns, int rows) {
  const char* message = kTooSmallMessage;
  const std::wstring text(message, message + std::strlen(message));
  const wchar_t times = LocaleWritesInOneCell(L'\u00d7') ? L'\u00d7' : L'x';
  const std::wstring size = std::to_wstring(columns) + L' ' + times + L' ' + std::to_wstring(rows);
  const std::wstring in_words = text + L"; this one is " + size;
  if (static_cast<int>(in_words.size()) <= columns || rows < 2) return in_words;
  return text + L";\nthis one is " + size;
}

constexpr uint8_t kCtrlC = 3;

}  // namespace

// --- the terminal ----------------------------------------------------------

struct TerminalPlatform::Terminal {
  SCREEN* screen = nullptr;
  KeyDecoder decoder;
  // Keys and clicks taken in, not yet read. A click stays a click until it
  // is read, so that it meets the screen it was meant for.
  struct Typed {
    Key key;
    std::optional<MouseClick> click;
  };
  std::deque<Typed> typed_ahead;
  // What ends the program, seen while the printer was waited for.
  std::exception_ptr ending;

  Screen wanted;  // the last Screen presented
  Screen shown;   // what the terminal shows of it
  bool have_wanted = false;
  bool shown_valid = false;
  bool showing_too_small = false;

  int colours = 0;
  bool direct_colour = false;                // colour values above 7 are 0xRRGGBB
  std::array<CellLook, 256> looks{};         // by attribute byte
  std::array<short, 256> pair_of_colours{};  // by ANSI background * 16 + foreground
  short next_pair = 1;
  std::array<CellGlyph, 256> glyphs{};  // by character

  const char* set_cursor_shape = nullptr;  // DECSCUSR (terminfo Ss)
  std::string reset_cursor_shape;
  CursorShape cursor = CursorShape::Unknown;
  bool cursor_shape_set = false;

  TerminalSignals signals;
  bool restored = false;

  std::optional<std::chrono::steady_clock::time_point> escape_deadline;

  // Where the screen's top left cell stands in the window, from 0.
  int top = 0;
  int left = 0;
  bool mouse = false;     // the terminal reports clicks
  std::string mouse_off;  // what switches that off again

  std::string EmergencyBytes() const;
  void Style(uint8_t attribute, attr_t& attrs, short& pair);
  void SetCursor(CursorShape shape);
  void Draw();
  void Resize();
  void Decode(TerminalPlatform& platform);
  bool KeyNext();
  std::optional<Key> TakeKey(TerminalPlatform& platform);
  bool Pump(int timeout_ms);
  void ActOnSignals();
  bool ProgramEnding(TerminalPlatform& platform);
  void RethrowEnding();
};

// What leaves the alternate screen and resets the modes, for a restore
// from a signal handler.
std::string TerminalPlatform::Terminal::EmergencyBytes() const {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    if (const char* s = TerminfoString(name)) bytes += s;
  }
  return bytes + reset_cursor_shape + mouse_off;
}

void TerminalPlatform::Terminal::Style(uint8_t attribute, attr_t& attrs, short& pair) {
  CellLook& look = looks[attribute];
  if (look.styled) {
    attrs = look.attrs;
    pair = look.pair;
    return;
  }
  const CellStyle style = StyleOf(attribute, colours);
  attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  pair = 0;
  if (colours > 0) {
    const int key = style.background * 16 + style.foreground;
    if (pair_of_colours[key] == 0 && next_pair < COLOR_PAIRS) {
      const int foreground = direct_colour ? DirectColour(style.foreground) : style.foreground;
      const int background = direct_colour ? DirectColour(style.background) : style.background;
      if (::init_extended_pair(next_pair, foreground, background) == OK) {
        pair_of_colours[key] = next_pair++;
      }
    }
    pair = pair_of_colours[key];
  }
  look = CellLook{.attrs = attrs, .pair = pair, .hidden = style.hidden, .styled = true};
}

void TerminalPlatform::Terminal::SetCursor(CursorShape shape) {
  if (shape == cursor) return;
  cursor = shape;
  if (shape == CursorShape::Hidden) {
    ::curs_set(0);
    return;
  }
  if (set_cursor_shape != nullptr) {
    // Steady block in insert mode, steady underline otherwise.
    // putp writes through stdio, apart from the library's own output.
    ::putp(::tiparm(set_cursor_shape, shape == CursorShape::Block ? 2 : 4));
    std::fflush(stdout);
    cursor_shape_set = true;
    ::curs_set(1);
  } else {
    ::curs_set(shape == CursorShape::Block ? 2 : 1);
  }
}

void TerminalPlatform::Terminal::Draw() {
  if (LINES < Screen::kRows || COLS < Screen::kColumns) {
    if (!showing_too_small) {
      ::werase(stdscr);
      ::mvwaddwstr(stdscr, 0, 0, TooSmallMessage(COLS, LINES).c_str());
      showing_too_small = true;
      shown_valid = false;
    }
    SetCursor(CursorShape::Hidden);
    ::wnoutrefresh(stdscr);
    ::doupdate();
    return;
  }
  if (showing_too_small || !shown_valid) {
    // A larger window has the screen in its middle, the rest blank.
    ::werase(stdscr);
    showing_too_small = false;
    top = (LINES - Screen::kRows) / 2;
    left = (COLS - Screen::kColumns) / 2;
  }
  if (have_wanted) {
    const bool all = !shown_valid;
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        const Cell& cell = wanted.At(row, column);
        if (!all && cell == shown.At(row, column)) continue;
        attr_t attrs;
        short pair;
        Style(cell.attribute, attrs, pair);
        const CellGlyph glyph = looks[cell.attribute].hidden ? CellGlyph{} : glyphs[cell.character];
        const wchar_t text[2] = {glyph.text, L'\0'};
        cchar_t cc;
        ::setcchar(&cc, text, attrs | glyph.attrs, pair, nullptr);
        // The bottom right cell reports ERR (the cursor cannot move on) but
        // is written all the same.
        ::mvwadd_wch(stdscr, top + row - 1, left + column - 1, &cc);
      }
    }
    shown = wanted;
    shown_valid = true;
    const int row = std::clamp(wanted.cursor_row(), 1, Screen::kRows);
    const int column = std::clamp(wanted.cursor_column(), 1, Screen::kColumns);
    ::wmove(stdscr, top + row - 1, left + column - 1);
    SetCursor(!wanted.cursor_visible ? CursorShape::Hidden
              : wanted.cursor_block  ? CursorShape::Block
                                     : CursorShape::Underline);
  } else {
    SetCursor(CursorShape::Hidden);
  }
  ::wnoutrefresh(stdscr);
  ::doupdate();
}

void TerminalPlatform::Terminal::Resize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    ::resizeterm(size.ws_row, size.ws_col);
  }
  ::clearok(curscr, TRUE);
  shown_valid = false;
  showing_too_small = false;
  Draw();
}

void TerminalPlatform::Terminal::ActOnSignals() {
  const bool resized = signals.DrainResized();
  if (signals.terminating() != 0) throw EndOfInput{128 + signals.terminating()};
  if (resized) Resize();
}

// Takes in what the terminal sent, waiting up to timeout_ms (-1: until
// something comes). False when the time ran out with nothing.
bool TerminalPlatform::Terminal::Pump(int timeout_ms) {
  if (signals.terminating() != 0) ActOnSignals();
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals.wake_fd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeout_ms);
  if (ready < 0) {
    if (errno == EINTR || errno == EAGAIN) return true;
    throw EndOfInput{128 + SIGHUP};
  }
  if (ready == 0) return false;
  if (fds[1].revents & POLLIN) ActOnSignals();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    char bytes[256];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      decoder.Feed(std::string_view(bytes, static_cast<size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone (end of file, or EIO after a hang-up).
      throw EndOfInput{128 + SIGHUP};
    }
  }
  return true;
}

void TerminalPlatform::Terminal::Decode(TerminalPlatform& platform) {
  while (const auto decoded = decoder.Next()) {
    if (decoded->refused) {
      RefusalBeep(platform);
      continue;
    }
    typed_ahead.push_back({decoded->key, decoded->click});
  }
}

// Clicks at the front become the keys that do the same on the screen as it
// stands now; true when a key is next.
bool TerminalPlatform::Terminal::KeyNext() {
  while (!typed_ahead.empty() && typed_ahead.front().click) {
    const MouseClick click = *typed_ahead.front().click;
    typed_ahead.pop_front();
    // Positions are the window's; the screen may stand in its middle.
    const int row = click.row - top;
    const int column = click.column - left;
    if (!have_wanted || showing_too_small || row < 1 || row > Screen::kRows || column < 1 ||
        column > Screen::kColumns)
      continue;
    const std::vector<Key> keys = KeysForClick(wanted, row, column);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) typed_ahead.push_front({*key, {}});
  }
  return !typed_ahead.empty();
}

std::optional<Key> TerminalPlatform::Terminal::TakeKey(TerminalPlatform& platform) {
  if (typed_ahead.empty()) Decode(platform);
  if (!KeyNext()) return std::nullopt;
  const Key key = typed_ahead.front().key;
  typed_ahead.pop_front();
  return key;
}

// Asked while the printer is waited for: a terminating signal, a closed
// terminal or Ctrl+C end the program now. Other keys are kept for later.
bool TerminalPlatform::Terminal::ProgramEnding(TerminalPlatform& platform) {
  if (ending) return true;
  try {
    if (signals.terminating() != 0) ActOnSignals();
    for (int i = 0; i < 16 && Pump(0); ++i) {
    }
    Decode(platform);
    for (const Typed& typed : typed_ahead) {
      if (!typed.click && typed.key == Key::Char(kCtrlC)) throw BreakRequested{};
    }
  } catch (...) {
    // Whatever ends the program (a terminating signal, the terminal gone,
    // Ctrl+C, or anything unforeseen) is kept as it is and thrown again
    // once the printer lets go.
    ending = std::current_exception();
    return true;
  }
  return false;
}

// The printer gave up because the program is ending: end it, unless it is
// already on its way out (a job handed over while unwinding).
void TerminalPlatform::Terminal::RethrowEnding() {
  if (!ending || std::uncaught_exceptions() > 0) return;
  const std::exception_ptr end = ending;
  ending = nullptr;
  std::rethrow_exception(end);
}

// --- the platform ----------------------------------------------------------

TerminalPlatform::TerminalPlatform(Printer& printer)
    : printer_(printer), terminal_(std::make_unique<Terminal>()) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("standard input and output must be a terminal");
  Terminal& t = *terminal_;

  // Before the terminal library starts, so that it leaves these signals to us.
  t.signals.Install();

  // The terminal speaks the locale's encoding.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = Utf8Locale();
  // The window's size from the terminal itself, not from exported LINES and
  // COLUMNS left over from another window.
  ::use_tioctl(TRUE);

  t.screen = ::newterm(nullptr, stdout, stdin);
  if (t.screen != nullptr) {
    ::set_term(t.screen);
    // A screen that cannot place its cursor cannot show a page.
    if (TerminfoString("cup") == nullptr) {
      ::endwin();
      ::delscreen(t.screen);
      t.screen = nullptr;
    }
  }
  if (t.screen == nullptr) {
    t.signals.Uninstall();
    throw std::runtime_error(
        "cannot use this terminal (TERM is unknown or cannot place the cursor)");
  }
  ::raw();
  ::noecho();
  ::nonl();  // Enter arrives as CR (13)
  // Every byte as typed: no eighth bit stripped (UTF-8), no CR turned into
  // LF or dropped. The library keeps this as the program's mode.
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0 &&
      (modes.c_iflag & (ISTRIP | INLCR | IGNCR | ICRNL)) != 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INLCR | IGNCR | ICRNL);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    ::def_prog_mode();
  }
  // No meta(): it switches the terminal's meta key to eight-bit input and
  // nothing switches it back; bytes are read here as they come.
  ::keypad(stdscr, TRUE);  // the terminal sends the key sequences its description lists
  ::intrflush(stdscr, FALSE);
  ::scrollok(stdscr, FALSE);
  ::typeahead(-1);  // input is read here, not by the library
  ::set_escdelay(kEscapeDelayMilliseconds);
  if (::has_colors()) {
    ::start_color();
    t.colours = COLORS;
    // A direct-colour terminal takes 0xRRGGBB above 7: bright colours are
    // given as such, not as palette numbers 8-15 (near black there).
    if (COLORS > 256 || ::tigetflag("RGB") > 0) {
      t.direct_colour = true;
      t.colours = 16;
    }
  }

  for (int c = 0; c < 256; ++c) t.glyphs[c] = GlyphOf(static_cast<uint8_t>(c), utf8);
  AddTerminfoKeys(t.decoder);
  // Typed text comes in the locale's encoding too.
  if (!utf8 && MB_CUR_MAX == 1) t.decoder.set_eight_bit(EightBitTable());
  t.decoder.set_num_lock(num_lock_);

  // Clicks where the terminal reports them (its description names the
  // mouse's key); the library switches the reports on and, at the end, off.
  if (TerminfoString("kmous") != nullptr &&
      ::mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr) != 0) {
    t.mouse = true;
    const char* xm = TerminfoString("XM");
    t.mouse_off = xm != nullptr ? ::tiparm(xm, 0) : "\x1b[?1000l";
  }
  t.set_cursor_shape = TerminfoString("Ss");
  if (t.set_cursor_shape != nullptr) {
    const char* reset = TerminfoString("Se");
    t.reset_cursor_shape = reset != nullptr ? reset : ::tiparm(t.set_cursor_shape, 0);
  }
  t.signals.ArmEmergencyRestore(t.EmergencyBytes());
  printer_.set_watch({.fds = {STDIN_FILENO, t.signals.wake_fd()},
                      .ending = [this] { return terminal_->ProgramEnding(*this); }});

  t.SetCursor(CursorShape::Hidden);
  t.Draw();
}

TerminalPlatform::~TerminalPlatform() {
  Restore();
}

void TerminalPlatform::Restore() {
  Terminal& t = *terminal_;
  if (t.restored) return;
  t.restored = true;
  printer_.set_watch({});
  if (t.cursor_shape_set && !t.reset_cursor_shape.empty()) {
    ::putp(t.reset_cursor_shape.c_str());
    std::fflush(stdout);
  }
  ::curs_set(1);
  if (t.mouse) ::mousemask(0, nullptr);
  ::keypad(stdscr, FALSE);
  ::endwin();
  ::delscreen(t.screen);
  t.screen = nullptr;
  t.signals.Uninstall();
}

void TerminalPlatform::Present(const Screen& screen) {
  Terminal& t = *terminal_;
  if (t.restored) return;
  t.wanted = screen;
  t.have_wanted = true;
  t.Draw();
}

Key TerminalPlatform::ReadKey() {
  Terminal& t = *terminal_;
  if (t.restored) throw EndOfInput{1};
  for (;;) {
    if (t.signals.terminating() != 0) t.ActOnSignals();
    if (const auto key = t.TakeKey(*this)) {
      t.escape_deadline.reset();
      // While the screen cannot be shown, a key would act unseen: drop it.
      if (t.showing_too_small) continue;
      return *key;
    }
    int timeout_ms = -1;
    if (t.decoder.waiting()) {
      // Part of a key sequence waits; a lone Esc is Esc once the delay runs out.
      const auto now = std::chrono::steady_clock::now();
      if (!t.escape_deadline)
        t.escape_deadline = now + std::chrono::milliseconds(kEscapeDelayMilliseconds);
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*t.escape_deadline - now).count();
      timeout_ms = static_cast<int>(std::max<long long>(left, 0));
    } else {
      t.escape_deadline.reset();
    }
    if (!t.Pump(timeout_ms)) {
      if (t.decoder.waiting()) t.decoder.Flush();
      t.escape_deadline.reset();
    }
  }
}

void TerminalPlatform::set_num_lock(bool on) {
  num_lock_ = on;
  terminal_->decoder.set_num_lock(on);
}

void TerminalPlatform::Tone(int /*hz*/, int /*ticks*/) {
  // A terminal has one sound: its bell, rung without waiting.
  if (!terminal_->restored) ::beep();
}

PrinterStatus TerminalPlatform::PrinterPut(uint8_t character) {
  const PrinterStatus status = printer_.Put(character);
  terminal_->RethrowEnding();
  return status;
}

PrinterStatus TerminalPlatform::EndPrinterJob() {
  const PrinterStatus status = printer_.EndJob();
  terminal_->RethrowEnding();
  return status;
}

PrinterStatus TerminalPlatform::PrintScreen(const Screen& screen) {
  const PrinterStatus status = printer_.PrintScreenImage(screen);
  terminal_->RethrowEnding();
  return status;
}

}  // namespace debtrix
