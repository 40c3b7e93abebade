// Terminal input bytes to PC keys, with no terminal involved.
//
// Bytes go in as they are read; keys come out once complete:
//
//   "a"            -> Char('a')           "\r"        -> Char(13), Enter
//   "\x7f", "\b"   -> Char(8), Backspace  "\x03"      -> Char(3), Ctrl+C
//   "\x00"         -> Extended(3), as Ctrl+@ on the PC
//   "\x1b[A" "\x1bOA"  -> Extended(72), Up   (also B Down, C Right, D Left)
//   "\x1b[1;5D"    -> Extended(115), Ctrl+Left  (xterm modifier parameter)
//   "\x1b[6;5~"    -> Extended(118), Ctrl+PgDn  "\x1b[6^" (rxvt) likewise
//   "\x1bOP" "\x1b[11~" -> Extended(59), F1 ... "\x1b[21~" -> Extended(68), F10
//   "\x1b[25~"     -> Extended(86), Shift+F3 (Linux console, rxvt: "F13")
//   "\x1b[G"       -> Extended(76), keypad 5 (Linux console)
//   "\x1b[a"       -> Extended(72), Shift+Up (rxvt)
//   "\xc3\xa9"     -> Char(130), é in code page 437
//   "\xe2\x82\xac" -> refused: € has no code page 437 form
//   "\x1b"         -> nothing yet; Flush() after the Esc delay -> Char(27)
//   "\x1bn" "\x1bN" -> Extended(49), Alt+N (Esc and a character together,
//                     or the character before the delay ran out)
//   "\x1b1"        -> Extended(120), Alt+1   "\x1b\r" -> Extended(28)
//   "\x1b\x1b"     -> Char(27), Char(27): Esc twice stays Esc twice
//   "\x1b[<0;12;7M" -> a click at row 7, column 12 (xterm's SGR report;
//                     also "\x1b[M" and three bytes, the older form);
//                     releases, other buttons, the wheel and motion are
//                     swallowed
//
// Sequences the terminal's own description names (AddSequence) take
// precedence over the general xterm/VT forms. Complete escape sequences of
// keys the PC has no code for are swallowed whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform.h"

namespace debtrix {

// A press of the left mouse button at a terminal position (from 1).
struct MouseClick {
  int row = 0;
  int column = 0;
  friend bool operator==(const MouseClick&, const MouseClick&) = default;
};

struct DecodedKey {
  DecodedKey() = default;
  DecodedKey(Key k, bool is_refused = false) : key(k), refused(is_refused) {}
  static DecodedKey Clicked(MouseClick at) {
    DecodedKey decoded;
    decoded.click = at;
    return decoded;
  }

  Key key;
  // A character that cannot be typed (no code page 437 form, or bytes that
  // are not UTF-8): the caller sounds the refusal beep and delivers nothing.
  bool refused = false;
  // A mouse click in place of a key.
  std::optional<MouseClick> click;
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
 public:
  void AddSequence(std::string_view bytes, Key key);

  void Feed(std::string_view bytes) { pending_.append(bytes); }
  // The next complete key, if the bytes so far hold one.
  std::optional<DecodedKey> Next();
  // Bytes wait that may be the start of a longer sequence.
  bool waiting() const { return !pending_.empty(); }
  // No more bytes came in time: what waits is taken as it stands (a lone
  // Esc is the Esc key, a cut-off UTF-8 character is refused).
  void Flush() { flush_end_ = pending_.size(); }

  // With Num Lock off the keypad's digit keys (in application mode) are the
  // cursor keys, as on the PC.
  void set_num_lock(bool on) { num_lock_ = on; }

  // For a terminal whose locale has one byte a character (Latin-1, say):
  // the code page 437 character of each byte from 0x80, or none (refused).
  // Bytes from 0x80 are then read through it instead of as UTF-8.
  using EightBitTable = std::array<std::optional<uint8_t>, 128>;
  void set_eight_bit(const EightBitTable& table) { eight_bit_ = table; }

 private:
  enum class Match { Complete, Partial, None };
  struct Sequence {
    std::string bytes;
    Key key;
  };

  Match MatchTable(size_t& length, Key& key) const;
  Match MatchEscape(size_t& length, std::optional<Key>& key,
                    std::optional<MouseClick>& click) const;
  Match MatchUtf8(size_t& length, std::optional<uint8_t>& character) const;
  std::optional<Key> AltKey() const;
  Key KeypadKey(char final_byte, bool& known) const;
  void Consume(size_t length);
  bool flushing() const { return flush_end_ > 0; }

  std::vector<Sequence> table_;
  std::string pending_;
  size_t flush_end_ = 0;  // the bytes that waited when the delay ran out
  bool num_lock_ = true;
  std::optional<EightBitTable> eight_bit_;
};

}  // namespace debtrix
