#include "ui/terminal_platform.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "ui/cp437.h"
#include "ui/key_decoder.h"
#include "ui/terminal_style.h"

namespace debtrix {
namespace {

// --- what signal handlers may touch ---------------------------------------

int g_signal_pipe[2] = {-1, -1};
// The terminating signal that waits for ReadKey to act on it.
volatile sig_atomic_t g_terminating = 0;

// Restoring the terminal with async-signal-safe steps only: the bytes that
// leave the alternate screen and reset the modes, and the saved termios.
struct EmergencyRestore {
  std::array<char, 512> bytes{};
  size_t length = 0;
  termios saved{};
  bool have_termios = false;
  std::atomic<bool> armed{false};
};
EmergencyRestore g_emergency;

void RestoreInEmergency() noexcept {
  if (!g_emergency.armed.exchange(false)) return;
  size_t done = 0;
  while (done < g_emergency.length) {
    const ssize_t n =
        ::write(STDOUT_FILENO, g_emergency.bytes.data() + done, g_emergency.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (g_emergency.have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_emergency.saved);
}

void OnTerminatingSignal(int sig) {
  const int saved_errno = errno;
  if (g_terminating != 0) {
    // Asked twice: the program is not getting to it, so end here.
    RestoreInEmergency();
    ::_exit(128 + sig);
  }
  g_terminating = sig;
  const auto byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnResize(int sig) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnCrash(int sig) {
  RestoreInEmergency();
  // The handler was installed with SA_RESETHAND: the default action follows.
  ::raise(sig);
}

std::terminate_handler g_previous_terminate = nullptr;

void OnTerminate() {
  RestoreInEmergency();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

constexpr std::array kTerminatingSignals = {SIGTERM, SIGHUP, SIGINT};
// Signals that end the program on the spot, the crashes among them: the
// terminal is given back before their default action.
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT, SIGQUIT,
                                      SIGTRAP, SIGSYS, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM};

// --- terminfo --------------------------------------------------------------

const char* TerminfoString(const char* name) {
  char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

struct TerminfoKey {
  const char* capability;
  Key key;
};

// The keys the terminal's description names, in its own sequences.
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", Key::Extended(scan::kUp)},
    {"kcud1", Key::Extended(scan::kDown)},
    {"kcub1", Key::Extended(scan::kLeft)},
    {"kcuf1", Key::Extended(scan::kRight)},
    {"khome", Key::Extended(scan::kHome)},
    {"kend", Key::Extended(scan::kEnd)},
    {"kpp", Key::Extended(scan::kPageUp)},
    {"knp", Key::Extended(scan::kPageDown)},
    {"kich1", Key::Extended(scan::kInsert)},
    {"kdch1", Key::Extended(scan::kDelete)},
    {"kf1", Key::Extended(59)},
    {"kf2", Key::Extended(60)},
    {"kf3", Key::Extended(61)},
    {"kf4", Key::Extended(62)},
    {"kf5", Key::Extended(63)},
    {"kf6", Key::Extended(64)},
    {"kf7", Key::Extended(65)},
    {"kf8", Key::Extended(66)},
    {"kf9", Key::Extended(67)},
    {"kf10", Key::Extended(68)},
    {"kf11", Key::Extended(133)},
    {"kf12", Key::Extended(134)},
    {"kLFT5", Key::Extended(scan::kCtrlLeft)},
    {"kRIT5", Key::Extended(scan::kCtrlRight)},
    {"kEND5", Key::Extended(scan::kCtrlEnd)},
    {"kNXT5", Key::Extended(scan::kCtrlPageDown)},
    {"kHOM5", Key::Extended(scan::kCtrlHome)},
    {"kUP5", Key::Extended(141)},
    {"kDN5", Key::Extended(145)},
    {"kPRV5", Key::Extended(132)},
    {"kcbt", Key::Extended(15)},
    {"kent", Key::Char(13)},
    {"kb2", Key::Extended(76)},
};

bool Utf8Locale() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

enum class CursorShape { Unknown, Hidden, Underline, Block };

}  // namespace

// --- the terminal ----------------------------------------------------------

struct TerminalPlatform::Terminal {
  SCREEN* screen = nullptr;
  KeyDecoder decoder;

  Screen wanted;  // the last Screen presented
  Screen shown;   // what the terminal shows of it
  bool have_wanted = false;
  bool shown_valid = false;
  bool showing_too_small = false;

  int colours = 0;
  bool direct_colour = false;  // colour values above 7 are 0xRRGGBB
  std::array<attr_t, 256> attributes{};
  std::array<short, 256> pairs{};
  std::array<bool, 256> styled{};
  std::array<bool, 256> hidden{};
  std::array<short, 256> pair_of_colours{};  // by ANSI background * 16 + foreground
  short next_pair = 1;
  std::array<wchar_t, 256> glyphs{};

  const char* set_cursor_shape = nullptr;  // DECSCUSR (terminfo Ss)
  std::string reset_cursor_shape;
  CursorShape cursor = CursorShape::Unknown;
  bool cursor_shape_set = false;

  std::array<struct sigaction, kTerminatingSignals.size()> old_terminating{};
  std::array<struct sigaction, kCrashSignals.size()> old_crash{};
  struct sigaction old_resize {};
  bool restored = false;

  std::optional<std::chrono::steady_clock::time_point> escape_deadline;

  void InstallSignals();
  void RestoreSignals();
  void BuildEmergencyBytes();
  void Style(uint8_t attribute, attr_t& attrs, short& pair);
  void SetCursor(CursorShape shape);
  void Draw();
  void Resize();
  std::optional<Key> TakeKey(TerminalPlatform& platform);
  bool Pump(int timeout_ms);
  void ActOnSignals();
};

void TerminalPlatform::Terminal::InstallSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnTerminatingSignal;
  action.sa_flags = 0;  // no SA_RESTART: a blocked call returns to look at the pipe
  for (size_t i = 0; i < kTerminatingSignals.size(); ++i)
    ::sigaction(kTerminatingSignals[i], &action, &old_terminating[i]);

  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &old_resize);

  action.sa_handler = OnCrash;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    ::sigaction(kCrashSignals[i], &action, &old_crash[i]);

  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

void TerminalPlatform::Terminal::RestoreSignals() {
  for (size_t i = 0; i < kTerminatingSignals.size(); ++i)
    ::sigaction(kTerminatingSignals[i], &old_terminating[i], nullptr);
  for (size_t i = 0; i < kCrashSignals.size(); ++i)
    ::sigaction(kCrashSignals[i], &old_crash[i], nullptr);
  ::sigaction(SIGWINCH, &old_resize, nullptr);
  // SIGPIPE stays ignored: the printer may still be handing over a job.
}

void TerminalPlatform::Terminal::BuildEmergencyBytes() {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    if (const char* s = TerminfoString(name)) bytes += s;
  }
  bytes += reset_cursor_shape;
  // Padding marks ("$<5>") mean nothing to a modern terminal; drop them.
  std::string clean;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '$' && i + 1 < bytes.size() && bytes[i + 1] == '<') {
      const size_t end = bytes.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    clean.push_back(bytes[i]);
  }
  g_emergency.length = std::min(clean.size(), g_emergency.bytes.size());
  std::memcpy(g_emergency.bytes.data(), clean.data(), g_emergency.length);
}

void TerminalPlatform::Terminal::Style(uint8_t attribute, attr_t& attrs, short& pair) {
  if (styled[attribute]) {
    attrs = attributes[attribute];
    pair = pairs[attribute];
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
  attributes[attribute] = attrs;
  pairs[attribute] = pair;
  hidden[attribute] = style.hidden;
  styled[attribute] = true;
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
      ::mvwaddstr(stdscr, 0, 0, kTooSmallMessage);
      showing_too_small = true;
      shown_valid = false;
    }
    SetCursor(CursorShape::Hidden);
    ::wnoutrefresh(stdscr);
    ::doupdate();
    return;
  }
  if (showing_too_small || !shown_valid) {
    ::werase(stdscr);
    showing_too_small = false;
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
        const wchar_t text[2] = {hidden[cell.attribute] ? L' ' : glyphs[cell.character], L'\0'};
        cchar_t cc;
        ::setcchar(&cc, text, attrs, pair, nullptr);
        // The bottom right cell reports ERR (the cursor cannot move on) but
        // is written all the same.
        ::mvwadd_wch(stdscr, row - 1, column - 1, &cc);
      }
    }
    shown = wanted;
    shown_valid = true;
    const int row = std::clamp(wanted.cursor_row(), 1, Screen::kRows);
    const int column = std::clamp(wanted.cursor_column(), 1, Screen::kColumns);
    ::wmove(stdscr, row - 1, column - 1);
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
  unsigned char bytes[64];
  bool resized = false;
  for (;;) {
    const ssize_t n = ::read(g_signal_pipe[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) resized |= bytes[i] == SIGWINCH;
  }
  if (g_terminating != 0) throw EndOfInput{128 + g_terminating};
  if (resized) Resize();
}

// Takes in what the terminal sent, waiting up to timeout_ms (-1: until
// something comes). False when the time ran out with nothing.
bool TerminalPlatform::Terminal::Pump(int timeout_ms) {
  if (g_terminating != 0) ActOnSignals();
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_signal_pipe[0], POLLIN, 0}};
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

std::optional<Key> TerminalPlatform::Terminal::TakeKey(TerminalPlatform& platform) {
  while (const auto decoded = decoder.Next()) {
    if (decoded->refused) {
      platform.Tone(1000, 1);
      platform.Tone(500, 1);
      continue;
    }
    return decoded->key;
  }
  return std::nullopt;
}

// --- the platform ----------------------------------------------------------

TerminalPlatform::TerminalPlatform(Printer& printer)
    : printer_(printer), terminal_(std::make_unique<Terminal>()) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("standard input and output must be a terminal");
  Terminal& t = *terminal_;

  g_emergency.have_termios = ::tcgetattr(STDIN_FILENO, &g_emergency.saved) == 0;
  if (::pipe2(g_signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error("cannot set up signal handling");
  g_terminating = 0;
  // Before the terminal library starts, so that it leaves these signals to us.
  t.InstallSignals();

  // The terminal speaks the locale's encoding; the glyphs need UTF-8.
  std::setlocale(LC_CTYPE, "");
  if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");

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
    t.RestoreSignals();
    ::close(g_signal_pipe[0]);
    ::close(g_signal_pipe[1]);
    g_signal_pipe[0] = g_signal_pipe[1] = -1;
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

  for (int c = 0; c < 256; ++c) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(c));
    t.glyphs[c] = c == 0 ? L' ' : static_cast<wchar_t>(glyph);
  }
  for (const TerminfoKey& k : kTerminfoKeys) {
    if (const char* sequence = TerminfoString(k.capability)) t.decoder.AddSequence(sequence, k.key);
  }
  t.decoder.set_num_lock(num_lock_);

  t.set_cursor_shape = TerminfoString("Ss");
  if (t.set_cursor_shape != nullptr) {
    const char* reset = TerminfoString("Se");
    t.reset_cursor_shape = reset != nullptr ? reset : ::tiparm(t.set_cursor_shape, 0);
  }
  t.BuildEmergencyBytes();
  g_emergency.armed = true;
  g_previous_terminate = std::set_terminate(OnTerminate);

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
  if (t.cursor_shape_set && !t.reset_cursor_shape.empty()) {
    ::putp(t.reset_cursor_shape.c_str());
    std::fflush(stdout);
  }
  ::curs_set(1);
  ::keypad(stdscr, FALSE);
  ::endwin();
  ::delscreen(t.screen);
  t.screen = nullptr;
  std::set_terminate(g_previous_terminate);
  g_emergency.armed = false;
  t.RestoreSignals();
  ::close(g_signal_pipe[0]);
  ::close(g_signal_pipe[1]);
  g_signal_pipe[0] = g_signal_pipe[1] = -1;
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
    if (g_terminating != 0) t.ActOnSignals();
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
  return printer_.Put(character);
}

PrinterStatus TerminalPlatform::EndPrinterJob() {
  return printer_.EndJob();
}

void TerminalPlatform::PrintScreen(const Screen& screen) {
  // The print-screen service reports nothing.
  printer_.PrintScreenImage(screen);
}

}  // namespace debtrix
