#include "numfmt/text_to_number.h"

#include <bit>
#include <cstdint>

#include "errors/errors.h"
#include "numfmt/wide_integer.h"

namespace debtrix {
namespace {

// Digits kept in the whole-number mantissa; 10^19 - 1 still fits 64 bits.
constexpr int kKeptDigits = 19;
constexpr int kLargestPower = 38;
constexpr int kSmallestPower = -55;
constexpr int kLargestExponent = 32767;

// Reads the text one character at a time, skipping blanks, tabs and line
// feeds wherever they stand, with letters read as upper case.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next character, or 0 at the end of the text.
  char Peek() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ == text_.size()) return 0;
    const char c = text_[at_];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  void Skip() { ++at_; }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  std::string_view text_;
  size_t at_ = 0;
};

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// "&H" hexadecimal, "&O" or "&" octal: 16 bits read as two's complement.
LongReal ReadBasedWhole(Reader& reader) {
  int base = 8;
  if (reader.Peek() == 'H') {
    base = 16;
    reader.Skip();
  } else if (reader.Peek() == 'O') {
    reader.Skip();
  }
  uint32_t value = 0;
  for (int digit; (digit = DigitValue(reader.Peek(), base)) >= 0; reader.Skip()) {
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    if (value > 0xffff) Raise(ErrorNumber::OverflowError);
  }
  return LongReal::FromInt(static_cast<int16_t>(static_cast<uint16_t>(value)));
}

// value x 10^power, formed exactly and rounded once. `sticky` says that the
// true value lies a little above `value`.
LongReal ScaleByPowerOfTen(const LongReal& value, int power, bool sticky) {
  WideUint<5> scaled(value.significand());
  int binary_exponent = value.exponent();
  if (power >= 0) {
    scaled.MulPow5(power);  // 10^p = 5^p x 2^p
    binary_exponent += power;
  } else {
    // Room below the quotient's top bits so that it keeps at least 57 bits
    // even when dividing by 5^55 (under 2^128); the remainder is sticky.
    constexpr int kRoom = 140;
    scaled.ShiftLeft(kRoom);
    sticky |= scaled.DivPow5(-power);
    binary_exponent += power - kRoom;
  }
  const int excess = scaled.BitWidth() - 128;
  if (excess > 0) {
    sticky |= scaled.ShiftRightSticky(excess);
    binary_exponent += excess;
  }
  return LongReal::FromParts(value.negative(), scaled.Low128(), binary_exponent, sticky);
}

}  // namespace

LongReal TextToNumber(std::string_view text) {
  Reader reader(text);
  if (reader.Peek() == '&') {
    reader.Skip();
    return ReadBasedWhole(reader);
  }

  bool negative = false;
  if (reader.Peek() == '-') {
    negative = true;
    reader.Skip();
  } else if (reader.Peek() == '+') {
    reader.Skip();
  }

  // The mantissa: at most 19 significant digits; later digits before the
  // point raise the power of ten, later ones after it are dropped, and a
  // dropped nonzero digit still counts in the rounding.
  uint64_t mantissa = 0;
  int kept = 0;
  bool seen_point = false;
  int64_t power = 0;
  bool dropped_nonzero = false;
  for (char c = reader.Peek();; c = reader.Peek()) {
    if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      if (kept < kKeptDigits) {
        if (mantissa != 0 || digit != 0) {
          mantissa = mantissa * 10 + static_cast<uint64_t>(digit);
          ++kept;
        }
        if (seen_point) --power;
      } else {
        if (!seen_point) ++power;
        dropped_nonzero |= digit != 0;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    reader.Skip();
  }

  const char mark = reader.Peek();
  if (mark == '%' || mark == '#' || mark == '!') {
    reader.Skip();
  } else if (mark == 'E' || mark == 'D') {
    reader.Skip();
    bool exponent_negative = false;
    if (reader.Peek() == '-') {
      exponent_negative = true;
      reader.Skip();
    } else if (reader.Peek() == '+') {
      reader.Skip();
    }
    int exponent = 0;
    for (char c = reader.Peek(); c >= '0' && c <= '9'; c = reader.Peek()) {
      exponent = exponent * 10 + (c - '0');
      if (exponent > kLargestExponent) exponent = kLargestExponent;
      reader.Skip();
    }
    power += exponent_negative ? -exponent : exponent;
  }

  if (power > kLargestPower) Raise(ErrorNumber::OverflowError);
  if (mantissa == 0 || power < kSmallestPower) return LongReal();

  // First the whole number to 56 bits; when that is exact, the dropped digits'
  // stickiness carries on to the scaling.
  const LongReal whole = LongReal::FromParts(negative, mantissa, 0, dropped_nonzero);
  const int excess_bits = std::bit_width(mantissa) - LongReal::kSignificandBits;
  const bool whole_exact = excess_bits <= 0 || (mantissa & ((uint64_t{1} << excess_bits) - 1)) == 0;
  if (power == 0) return whole;
  return ScaleByPowerOfTen(whole, static_cast<int>(power), whole_exact && dropped_nonzero);
}

Real TextToFigure(std::string_view text) {
  return Narrow(TextToNumber(text));
}

}  // namespace debtrix
