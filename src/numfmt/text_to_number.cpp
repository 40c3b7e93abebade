#include "numfmt/text_to_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "errors/errors.h"
#include "numfmt/general_paths.h"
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
  // Where the next character stands (blanks before it skipped).
  size_t At() {
    Peek();
    return at_;
  }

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

// After "&": "H" hexadecimal, "O" or nothing octal; the digits' value,
// held at 0x10000 once it passes 16 bits.
uint32_t ReadBasedDigits(Reader& reader) {
  int base = 8;
  if (reader.Peek() == 'H') {
    base = 16;
    reader.Skip();
  } else if (reader.Peek() == 'O') {
    reader.Skip();
  }
  uint32_t value = 0;
  for (int digit; (digit = DigitValue(reader.Peek(), base)) >= 0; reader.Skip()) {
    value = std::min<uint32_t>(value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit),
                               0x10000);
  }
  return value;
}

// "&H" hexadecimal, "&O" or "&" octal: 16 bits read as two's complement.
LongReal ReadBasedWhole(Reader& reader) {
  const uint32_t value = ReadBasedDigits(reader);
  if (value > 0xffff) Raise(ErrorNumber::OverflowError);
  return LongReal::FromInt(static_cast<int16_t>(static_cast<uint16_t>(value)));
}

// value x 10^power, formed exactly and rounded once. `sticky` says that the
// true value lies a little above `value`.
LongReal ScaleByPowerOfTenWide(const LongReal& value, int power, bool sticky) {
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

// For dividing a 56-bit significand by 5^k (k = 1 to 27, b its bit width):
// shift 2^(b + 2), so that the quotient has at least 2^55 x 4 5^k / 5^k =
// 2^57; and the reciprocal R = ceil(2^(b + 58) / 5^k), at most 2^59 + 1.
struct FiveDivision {
  int shift = 0;
  uint64_t reciprocal = 0;
};
constexpr std::array<FiveDivision, 28> kFiveDivisions = [] {
  std::array<FiveDivision, 28> table{};
  for (int k = 1; k < 28; ++k) {
    const uint64_t d = kPowersOfFive[k];
    const int b = std::bit_width(d);
    const unsigned __int128 top = static_cast<unsigned __int128>(1) << (b + 58);
    table[k] = {b + 2, static_cast<uint64_t>((top + d - 1) / d)};
  }
  return table;
}();

// The quotient by 10^k for k = 1 to 27, in 128 bits, by the reciprocal of
// 5^k (with the remainder sticky). The value comes in parts, its significand
// between 2^55 and 2^56 - 1, and the result is made once, in place: a
// LongReal handed back and forth through memory costs more here than the
// arithmetic. Inline, for the plain decimals read by the million.
inline LongReal DivideByPowerOfTen(bool negative, uint64_t significand, int exponent, int k,
                                   bool sticky) {
  // q = floor(m 2^s / 5^k). R = 2^(s + 56) / 5^k + e, 0 <= e < 1, so
  // m R / 2^56 = m 2^s / 5^k + m e / 2^56, the excess below 1 as m < 2^56:
  // the estimate is q or q + 1, and the remainder tells which. That
  // remainder lies within 5^k < 2^63 of 0 either way, so the low words of
  // the dividend and of q 5^k give it.
  const uint64_t divisor = kPowersOfFive[k];
  const FiveDivision& division = kFiveDivisions[k];
  uint64_t quotient = static_cast<uint64_t>(
      (static_cast<unsigned __int128>(significand) * division.reciprocal) >> 56);
  const uint64_t dividend_low =
      static_cast<uint64_t>(static_cast<unsigned __int128>(significand) << division.shift);
  int64_t remainder = static_cast<int64_t>(dividend_low - quotient * divisor);
  if (remainder < 0) {
    --quotient;
    remainder += static_cast<int64_t>(divisor);
  }
  // Round to 56 bits here (the quotient has 58 or 59 bits): the dropped bits
  // at the top of a word, the remainder (and `sticky`) below them as one
  // bit; FromRounded then only packs.
  const int dropped_bits = std::bit_width(quotient) - LongReal::kSignificandBits;
  const uint64_t below =
      quotient << (64 - dropped_bits) | static_cast<uint64_t>((remainder != 0) | sticky);
  const uint64_t kept = LongReal::RoundUpOnLow(quotient >> dropped_bits, below);
  return LongReal::FromRounded(negative, kept, exponent - k - division.shift + dropped_bits);
}

// The powers of ten within 5^27 < 2^63 in 128 bits (10^p = 5^p x 2^p), the
// rest the wide way.
constexpr int kMostFast = 27;
LongReal ScaleByPowerOfTen(bool negative, uint64_t significand, int exponent, int power,
                           bool sticky) {
  if (power < -kMostFast || power > kMostFast) {
    return ScaleByPowerOfTenWide(LongReal::FromParts(negative, significand, exponent), power,
                                 sticky);
  }
  if (power >= 0) {
    // The product has at most 56 + 63 bits.
    const unsigned __int128 product =
        static_cast<unsigned __int128>(significand) * kPowersOfFive[power];
    return LongReal::FromParts(negative, product, exponent + power, sticky);
  }
  return DivideByPowerOfTen(negative, significand, exponent, -power, sticky);
}

LongReal ScaleLongRealByPowerOfTen(const LongReal& value, int power, bool sticky) {
  if (value.IsZero()) return value;
  return ScaleByPowerOfTen(value.negative(), value.significand(), value.exponent(), power, sticky);
}

// A plain decimal text: an optional sign, then at most 19 digits with at most
// one point, and nothing else (no blank, mark, exponent or other character).
// Such a text keeps every digit, so its value is the whole number of its
// digits rounded to 56 bits, then scaled by 10^-(digits after the point).
struct PlainDecimal {
  uint64_t mantissa = 0;
  int after_point = 0;
  bool negative = false;
  bool plain = false;  // false: the text needs the general reading
};

PlainDecimal ReadPlainDecimal(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  PlainDecimal read;
  if (at != end && (*at == '-' || *at == '+')) {
    read.negative = *at == '-';
    ++at;
  }
  // More than 19 digits (and a point) are not for this reading.
  if (end - at > kKeptDigits + 1) return read;
  // The digits before the point, then those after it.
  const auto digits = [&read, end](const char* from) {
    for (; from != end; ++from) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*from)) - '0';
      if (digit >= 10) break;
      read.mantissa = read.mantissa * 10 + digit;
    }
    return from;
  };
  const char* const point = digits(at);
  const char* stop = point;
  if (point != end && *point == '.') {
    stop = digits(point + 1);
    read.after_point = static_cast<int>(stop - point - 1);
  }
  if (stop != end) return read;
  // Twenty characters with no point among them are twenty digits.
  if (point == end && end - at > kKeptDigits) return read;
  read.plain = true;
  return read;
}

// The general reading, character by character; `Scale` applies the power of ten.
template <LongReal (*Scale)(const LongReal&, int, bool)>
LongReal ReadNumberText(std::string_view text) {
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
  return Scale(whole, static_cast<int>(power), whole_exact && dropped_nonzero);
}

// A plain decimal below 2^56 is exact as a whole number: its significand,
// shifted up, then scaled once (a whole number is already there).
LongReal PlainNumber(bool negative, uint64_t mantissa, int after_point) {
  if (mantissa == 0) return LongReal();
  const int shift = LongReal::kSignificandBits - std::bit_width(mantissa);
  if (after_point == 0) return LongReal::FromRounded(negative, mantissa << shift, -shift);
  return ScaleByPowerOfTen(negative, mantissa << shift, -shift, -after_point, false);
}

}  // namespace

LongReal TextToNumber(std::string_view text) {
  const PlainDecimal plain = ReadPlainDecimal(text);
  if (plain.plain && plain.mantissa < uint64_t{1} << LongReal::kSignificandBits) {
    return PlainNumber(plain.negative, plain.mantissa, plain.after_point);
  }
  return ReadNumberText<ScaleLongRealByPowerOfTen>(text);
}

LongReal TextToNumberGeneral(std::string_view text) {
  return ReadNumberText<ScaleByPowerOfTenWide>(text);
}

NumberTextUse ScanNumberText(std::string_view text) {
  NumberTextUse use;
  // Most texts are a plain decimal, read whole: an optional sign, digits
  // and at most one point.
  {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool minus = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    const char* const first = at;
    bool seen_point = false;
    while (at != end) {
      if (static_cast<unsigned>(static_cast<unsigned char>(*at) - '0') < 10) {
        ++at;
      } else if (*at == '.' && !seen_point) {
        seen_point = true;
        ++at;
      } else {
        break;
      }
    }
    if (at == end) {
      use.used = text.size();
      use.negative = minus && std::any_of(first, end, [](char c) { return c > '0' && c <= '9'; });
      return use;
    }
  }
  // Otherwise the same walk as ReadNumberText and ReadBasedWhole, keeping
  // only where it stops.
  Reader reader(text);
  if (reader.Peek() == '&') {
    reader.Skip();
    const uint32_t value = ReadBasedDigits(reader);
    use.negative = value >= 0x8000 && value <= 0xffff;
    use.used = reader.At();
    return use;
  }
  bool minus = false;
  if (reader.Peek() == '-') {
    minus = true;
    reader.Skip();
  } else if (reader.Peek() == '+') {
    reader.Skip();
  }
  bool nonzero = false;
  bool seen_point = false;
  for (char c = reader.Peek();; c = reader.Peek()) {
    if (c >= '0' && c <= '9') {
      nonzero |= c != '0';
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    reader.Skip();
  }
  const char mark = reader.Peek();
  if (mark == '%' || mark == '#' || mark == '!') {
    use.marked = true;
    reader.Skip();
  } else if (mark == 'E' || mark == 'D') {
    reader.Skip();
    if (reader.Peek() == '-' || reader.Peek() == '+') reader.Skip();
    while (reader.Peek() >= '0' && reader.Peek() <= '9') reader.Skip();
  }
  use.negative = minus && nonzero;
  use.used = reader.At();
  return use;
}

namespace {

// A plain decimal whose digits fit a double's 53 bits, over a power of ten
// that a double holds exactly: one division rounds it to 53 bits. Rounding
// is monotone and every 24-bit midpoint is a 53- and a 56-bit value, so the
// 53-bit and the 56-bit roundings lie on the same side of every 24-bit
// midpoint, and round to the same Real, unless the 53-bit one is a midpoint
// itself: false then, and for digits beyond a double.
bool QuickFigure(bool negative, uint64_t mantissa, int after_point, Real& figure) {
  static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (mantissa >= uint64_t{1} << 53 || after_point > 22) return false;
  if (mantissa == 0) {
    figure = Real();
    return true;
  }
  const double d = static_cast<double>(mantissa) / kTens[after_point];
  // The 29 bits of a double's significand below a Real's 24.
  constexpr uint64_t kBelow = (uint64_t{1} << 29) - 1, kHalf = uint64_t{1} << 28;
  if ((std::bit_cast<uint64_t>(d) & kBelow) == kHalf) return false;
  figure = Real::FromDouble(negative ? -d : d);
  return true;
}

}  // namespace

Real TextToFigure(std::string_view text) {
  const PlainDecimal plain = ReadPlainDecimal(text);
  Real figure;
  if (plain.plain && QuickFigure(plain.negative, plain.mantissa, plain.after_point, figure)) {
    return figure;
  }
  return Narrow(TextToNumber(text));
}

bool ReadDecimalDigits(std::string_view text, DecimalDigits& digits) {
  // One pass: digits, then at most one point and more digits to the end; a
  // sign or any other character stops it short of the end. Twenty characters
  // hold 19 digits only with a point among them.
  const size_t size = text.size();
  if (size == 0 || size > kKeptDigits + 1) return false;
  const char* const at = text.data();
  uint64_t mantissa = 0;
  size_t i = 0;
  for (; i < size; ++i) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(at[i])) - '0';
    if (digit >= 10) break;
    mantissa = mantissa * 10 + digit;
  }
  int after_point = 0;
  if (i == size) {
    if (size > kKeptDigits) return false;
  } else {
    if (at[i] != '.' || size == 1) return false;
    after_point = static_cast<int>(size - i - 1);
    for (++i; i < size; ++i) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(at[i])) - '0';
      if (digit >= 10) return false;
      mantissa = mantissa * 10 + digit;
    }
  }
  digits = {mantissa, after_point};
  return true;
}

LongReal NumberOfDigits(const DecimalDigits& digits) {
  const uint64_t mantissa = digits.mantissa;
  if (mantissa != 0 && mantissa < uint64_t{1} << LongReal::kSignificandBits) {
    // At most 19 digits after the point: always within the quick division.
    const int shift = LongReal::kSignificandBits - std::bit_width(mantissa);
    if (digits.after_point == 0) return LongReal::FromRounded(false, mantissa << shift, -shift);
    return DivideByPowerOfTen(false, mantissa << shift, -shift, digits.after_point, false);
  }
  if (mantissa == 0) return LongReal();
  // Wider: rounded to 56 bits first, as the general reading does.
  const LongReal whole = LongReal::FromParts(false, digits.mantissa, 0);
  return digits.after_point == 0 ? whole
                                 : ScaleLongRealByPowerOfTen(whole, -digits.after_point, false);
}

Real FigureOfDigits(const DecimalDigits& digits) {
  Real figure;
  if (QuickFigure(false, digits.mantissa, digits.after_point, figure)) return figure;
  return Narrow(NumberOfDigits(digits));
}

}  // namespace debtrix
