#include "ui/key_decoder.h"

#include <array>

#include "ui/cp437.h"

namespace debtrix {
namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer than any key sequence; a run this long is not one.
constexpr size_t kLongestSequence = 32;

// The extended keys, and their PC scan codes plain, with Shift, with Ctrl
// and with Alt.
enum Named { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kCenter, kF1 };
constexpr int kNamedCount = kF1 + 12;

constexpr std::array<std::array<uint8_t, kNamedCount>, 4> kScanCodes = {{
    {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 76, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134},
    {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 76, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136},
    {141, 145, 115, 116, 119, 117, 132, 118, 146, 147, 143,  //
     94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 137, 138},
    {152, 160, 155, 157, 151, 159, 153, 161, 162, 163, 76,  //
     104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140},
}};

// What Alt with a character key gives on the PC: the extended key of the
// key's scan code (Alt+N is 49), Shift or not; Alt+Space is a plain space.
// 0 where the character is no key the PC has an Alt form for.
constexpr std::array<uint8_t, 128> kAltScanCodes = [] {
  std::array<uint8_t, 128> table{};
  const auto row = [&table](const char* plain, const char* shifted, int first) {
    for (int i = 0; plain[i] != '\0'; ++i) {
      table[static_cast<uint8_t>(plain[i])] = static_cast<uint8_t>(first + i);
      table[static_cast<uint8_t>(shifted[i])] = static_cast<uint8_t>(first + i);
    }
  };
  row("qwertyuiop[]", "QWERTYUIOP{}", 16);
  row("asdfghjkl;'`", "ASDFGHJKL:\"~", 30);
  row("\\zxcvbnm,./", "|ZXCVBNM<>?", 43);
  row("1234567890-=", "!@#$%^&*()_+", 120);
  table['\r'] = 28;
  table['\t'] = 165;
  table[0x7F] = 14;  // Backspace
  table['\b'] = 14;
  return table;
}();

// An xterm modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4); Ctrl wins
// over Alt over Shift where the PC has one code for the key.
Key NamedKey(int named, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const int row = (bits & 4) ? 2 : (bits & 2) ? 3 : (bits & 1) ? 1 : 0;
  return Key::Extended(kScanCodes[row][named]);
}

struct Parameters {
  std::array<int, 4> values{};
  int count = 0;
  int At(int i, int fallback) const { return i < count && values[i] > 0 ? values[i] : fallback; }
};

Parameters ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (p.count == static_cast<int>(p.values.size())) break;
      ++p.count;
    } else if (c >= '0' && c <= '9') {
      int& v = p.values[p.count - 1];
      if (v < 10000) v = v * 10 + (c - '0');
    }
  }
  return p;
}

struct TildeForm {
  int named;
  bool shifted;  // the Linux console's and rxvt's F13-F20 are Shift+F3-F10
};

// A mouse report's button code: a press of the left button, with no motion
// and not the wheel, is a click; anything else is nothing.
std::optional<MouseClick> ClickOf(int button, bool press, int row, int column) {
  constexpr int kButtons = 3, kMotion = 32, kWheel = 64;
  if (!press || (button & kButtons) != 0 || (button & (kMotion | kWheel)) != 0) return std::nullopt;
  if (row < 1 || column < 1) return std::nullopt;
  return MouseClick{row, column};
}

// Keys of the "\x1b[n~" form by n.
std::optional<TildeForm> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return TildeForm{kHome, false};
    case 2:
      return TildeForm{kIns, false};
    case 3:
      return TildeForm{kDel, false};
    case 4:
    case 8:
      return TildeForm{kEnd, false};
    case 5:
      return TildeForm{kPgUp, false};
    case 6:
      return TildeForm{kPgDn, false};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return TildeForm{kF1 + (n - 11), false};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return TildeForm{kF1 + 5 + (n - 17), false};
    case 23:
    case 24:
      return TildeForm{kF1 + 10 + (n - 23), false};
    case 25:
    case 26:
      return TildeForm{kF1 + 2 + (n - 25), true};
    case 28:
    case 29:
      return TildeForm{kF1 + 4 + (n - 28), true};
    case 31:
    case 32:
    case 33:
    case 34:
      return TildeForm{kF1 + 6 + (n - 31), true};
    default:
      return std::nullopt;
  }
}

// Cursor, keypad-centre and F1-F4 keys by the final letter of their CSI or
// SS3 form.
std::optional<int> LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'E':
    case 'G':  // the Linux console's keypad 5
      return kCenter;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + (final_byte - 'P');
    default:
      return std::nullopt;
  }
}

std::optional<Key> CsiKey(std::string_view parameter_text, char final_byte) {
  const Parameters p = ParseParameters(parameter_text);
  if (parameter_text.find_first_of("<=>?") != std::string_view::npos) return std::nullopt;
  if (const auto named = LetterKey(final_byte)) {
    // "\x1b[1;5D" in xterm's form; "\x1b[5D" in some older ones.
    return NamedKey(*named, p.count >= 2 ? p.At(1, 1) : p.At(0, 1));
  }
  if (final_byte == 'Z') return Key::Extended(15);  // Shift+Tab
  if (final_byte >= 'a' && final_byte <= 'd') {     // rxvt: Shift with a cursor key
    static constexpr std::array<int, 4> kShiftForms = {kUp, kDown, kRight, kLeft};
    return NamedKey(kShiftForms[final_byte - 'a'], 2);
  }
  int modifier = p.At(1, 1);
  switch (final_byte) {
    case '~':
      break;
    case '^':  // rxvt: with Ctrl
      modifier = 5;
      break;
    case '$':  // rxvt: with Shift
      modifier = 2;
      break;
    case '@':  // rxvt: with Ctrl and Shift
      modifier = 6;
      break;
    default:
      return std::nullopt;
  }
  if (const auto form = TildeKey(p.At(0, 0))) {
    if (form->shifted) modifier = ((modifier - 1) | 1) + 1;
    return NamedKey(form->named, modifier);
  }
  return std::nullopt;
}

}  // namespace

void KeyDecoder::AddSequence(std::string_view bytes, Key key) {
  // Single bytes have fixed meanings; only real sequences are added.
  if (bytes.size() < 2) return;
  for (Sequence& s : table_) {
    if (s.bytes == bytes) {
      s.key = key;
      return;
    }
  }
  table_.push_back({std::string(bytes), key});
}

void KeyDecoder::Consume(size_t length) {
  pending_.erase(0, length);
  flush_end_ = length >= flush_end_ ? 0 : flush_end_ - length;
}

KeyDecoder::Match KeyDecoder::MatchTable(size_t& length, Key& key) const {
  Match match = Match::None;
  size_t best = 0;
  for (const Sequence& s : table_) {
    if (pending_.size() >= s.bytes.size()) {
      if (s.bytes.size() > best && pending_.compare(0, s.bytes.size(), s.bytes) == 0) {
        best = s.bytes.size();
        key = s.key;
      }
    } else if (s.bytes.compare(0, pending_.size(), pending_) == 0) {
      match = Match::Partial;
    }
  }
  if (best > 0) {
    length = best;
    return Match::Complete;
  }
  return match;
}

Key KeyDecoder::KeypadKey(char final_byte, bool& known) const {
  known = true;
  if (final_byte >= 'p' && final_byte <= 'y') {
    static constexpr std::array<int, 10> kCursorForms = {kIns,    kEnd,   kDown, kPgDn, kLeft,
                                                         kCenter, kRight, kHome, kUp,   kPgUp};
    const int digit = final_byte - 'p';
    if (num_lock_) return Key::Char(static_cast<uint8_t>('0' + digit));
    return NamedKey(kCursorForms[digit], 1);
  }
  switch (final_byte) {
    case 'n':
      return num_lock_ ? Key::Char('.') : NamedKey(kDel, 1);
    case 'j':
      return Key::Char('*');
    case 'k':
      return Key::Char('+');
    case 'l':
      return Key::Char(',');
    case 'm':
      return Key::Char('-');
    case 'o':
      return Key::Char('/');
    case 'X':
      return Key::Char('=');
    case 'M':
      return Key::Char(13);
    default:
      known = false;
      return Key{};
  }
}

KeyDecoder::Match KeyDecoder::MatchEscape(size_t& length, std::optional<Key>& key,
                                          std::optional<MouseClick>& click) const {
  const size_t size = pending_.size();
  if (size == 1) return Match::Partial;
  const char introducer = pending_[1];
  key.reset();
  click.reset();

  if (introducer == '[') {
    if (size == 2) return Match::Partial;
    if (pending_[2] == 'M') {  // a mouse report in the older form: three bytes
      if (size < 6) return Match::Partial;
      const auto byte = [this](size_t i) { return static_cast<uint8_t>(pending_[i]) - 32; };
      click = ClickOf(byte(3), true, byte(5), byte(4));
      length = 6;
      return Match::Complete;
    }
    if (pending_[2] == '[') {  // the Linux console's F1-F5: "\x1b[[A"
      if (size == 3) return Match::Partial;
      const char f = pending_[3];
      if (f >= 'A' && f <= 'E') key = NamedKey(kF1 + (f - 'A'), 1);
      length = 4;
      return Match::Complete;
    }
    size_t i = 2;
    while (i < size && pending_[i] >= 0x30 && pending_[i] <= 0x3F) ++i;
    while (i < size && pending_[i] >= 0x20 && pending_[i] <= 0x2F && pending_[i] != '$') ++i;
    if (i >= kLongestSequence) return Match::None;
    if (i == size) return Match::Partial;
    const char final_byte = pending_[i];
    if (final_byte != '$' && (final_byte < 0x40 || final_byte > 0x7E)) return Match::None;
    const std::string_view parameters = std::string_view(pending_).substr(2, i - 2);
    length = i + 1;
    if (parameters.starts_with('<') && (final_byte == 'M' || final_byte == 'm')) {
      const Parameters p = ParseParameters(parameters);  // xterm's SGR mouse report
      click = ClickOf(p.values[0], final_byte == 'M', p.At(2, 0), p.At(1, 0));
      return Match::Complete;
    }
    key = CsiKey(parameters, final_byte);
    return Match::Complete;
  }

  if (introducer == 'O') {
    size_t i = 2;
    while (i < size && ((pending_[i] >= '0' && pending_[i] <= '9') || pending_[i] == ';')) ++i;
    if (i >= kLongestSequence) return Match::None;
    if (i == size) return Match::Partial;
    const char final_byte = pending_[i];
    if (final_byte < 0x40 || final_byte > 0x7E) return Match::None;
    length = i + 1;
    const Parameters p = ParseParameters(std::string_view(pending_).substr(2, i - 2));
    const int modifier = p.count >= 2 ? p.At(1, 1) : p.At(0, 1);
    if (const auto named = LetterKey(final_byte)) {
      key = NamedKey(*named, modifier);
    } else if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Ctrl with a cursor key
      static constexpr std::array<int, 4> kCtrlForms = {kUp, kDown, kRight, kLeft};
      key = NamedKey(kCtrlForms[final_byte - 'a'], 5);
    } else {
      bool known = false;
      const Key k = KeypadKey(final_byte, known);
      if (known) key = k;
    }
    return Match::Complete;
  }

  return Match::None;
}

// Esc and a character that came with it (in the same read, or before the
// Esc delay ran out) are Alt with that character's key.
std::optional<Key> KeyDecoder::AltKey() const {
  if (pending_.size() < 2 || (flushing() && flush_end_ < 2)) return std::nullopt;
  const auto character = static_cast<uint8_t>(pending_[1]);
  if (character == ' ') return Key::Char(' ');
  if (character >= kAltScanCodes.size() || kAltScanCodes[character] == 0) return std::nullopt;
  return Key::Extended(kAltScanCodes[character]);
}

KeyDecoder::Match KeyDecoder::MatchUtf8(size_t& length, std::optional<uint8_t>& character) const {
  const auto byte = [this](size_t i) { return static_cast<uint8_t>(pending_[i]); };
  const uint8_t lead = byte(0);
  length = 1;
  if (lead < 0xC2 || lead > 0xF4) return Match::None;
  const size_t need = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t code_point = lead & (lead < 0xE0 ? 0x1F : lead < 0xF0 ? 0x0F : 0x07);
  for (size_t k = 1; k <= need; ++k) {
    if (k >= pending_.size()) {
      length = pending_.size();
      return Match::Partial;
    }
    const uint8_t b = byte(k);
    if ((b & 0xC0) != 0x80) {
      length = k;
      return Match::None;
    }
    if (k == 1) {
      // No overlong forms, no surrogates, nothing past U+10FFFF.
      const bool bad = (lead == 0xE0 && b < 0xA0) || (lead == 0xED && b > 0x9F) ||
                       (lead == 0xF0 && b < 0x90) || (lead == 0xF4 && b > 0x8F);
      if (bad) return Match::None;
    }
    code_point = (code_point << 6) | (b & 0x3F);
  }
  length = need + 1;
  character = UnicodeToCp437(code_point);
  return Match::Complete;
}

std::optional<DecodedKey> KeyDecoder::Next() {
  while (!pending_.empty()) {
    size_t length = 0;
    Key table_key;
    const Match table = MatchTable(length, table_key);
    if (table == Match::Complete) {
      Consume(length);
      return DecodedKey{table_key};
    }
    const auto first = static_cast<uint8_t>(pending_[0]);

    if (first == kEsc) {
      std::optional<Key> key;
      std::optional<MouseClick> click;
      const Match escape = MatchEscape(length, key, click);
      if ((table == Match::Partial || escape == Match::Partial) && !flushing()) return std::nullopt;
      if (escape == Match::Complete) {
        Consume(length);
        if (click) return DecodedKey::Clicked(*click);
        if (key) return DecodedKey{*key};
        continue;  // a key the PC has no code for
      }
      if (const auto alt = AltKey()) {
        Consume(2);
        return DecodedKey{*alt};
      }
      Consume(1);
      return DecodedKey{Key::Char(27)};
    }

    if (table == Match::Partial && !flushing()) return std::nullopt;

    if (first < 0x80) {
      Consume(1);
      if (first == 0) return DecodedKey{Key::Extended(3)};
      if (first == 0x7F) return DecodedKey{Key::Char(8)};
      return DecodedKey{Key::Char(first)};
    }

    if (eight_bit_) {
      Consume(1);
      const std::optional<uint8_t> character = (*eight_bit_)[first - 0x80];
      if (character) return DecodedKey{Key::Char(*character)};
      return DecodedKey{Key{}, true};
    }
    std::optional<uint8_t> character;
    const Match utf8 = MatchUtf8(length, character);
    if (utf8 == Match::Partial && !flushing()) return std::nullopt;
    Consume(length);
    if (utf8 == Match::Complete && character) return DecodedKey{Key::Char(*character)};
    return DecodedKey{Key{}, true};
  }
  return std::nullopt;
}

}  // namespace debtrix
