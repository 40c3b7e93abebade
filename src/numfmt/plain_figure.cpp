#include "numfmt/plain_figure.h"

#include <cstdint>

#include "numfmt/decimal_form.h"
#include "numfmt/figure_digits.h"
#include "numfmt/general_paths.h"
#include "numfmt/real_decimal.h"
#include "numfmt/short_decimal_form.h"
#include "numfmt/text_buffer.h"

namespace debtrix {
namespace {

// Significant digits shown: 7 for a Real or a whole number, 16 for a
// LongReal (every 16-digit decimal survives a round trip through 56 bits).
constexpr int kShownDigits = 7;
constexpr int kLongShownDigits = 16;

// Written once for both forms (the digits in a std::string, the general
// way, or in place) and for both outputs: the shown text, or its digits.
template <typename Form, typename Out>
void WriteText(const Form& exact, int shown_digits, Out& out) {
  const Form form = RoundSignificant(exact, shown_digits);
  const auto& d = form.digits;
  const int length = static_cast<int>(d.size());
  const int before_point = length + form.exponent;

  out.push_back(form.sign);
  if (form.exponent < -shown_digits || before_point > shown_digits) {
    out.push_back(d[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(d, 1);
    }
    out.push_back('E');
    AppendPowerOfTen(out, before_point - 1);
  } else if (before_point <= 0) {
    out.push_back('.');
    out.append(static_cast<size_t>(-before_point), '0');
    out.append(d);
  } else if (before_point >= length) {
    out.append(d);
    out.append(static_cast<size_t>(before_point - length), '0');
  } else {
    out.append(d, 0, static_cast<size_t>(before_point));
    out.push_back('.');
    out.append(d, static_cast<size_t>(before_point));
  }
}

// At most a sign, 16 digits and 16 zeros, or a sign, 16 digits, a point
// and a power of ten.
constexpr size_t kLongestText = 64;

template <typename Form>
std::string TextOf(const Form& exact, int shown_digits = kShownDigits) {
  TextBuffer<kLongestText> out;
  WriteText(exact, shown_digits, out);
  return std::string(out.view());
}

template <typename Form>
void AppendDigitsOf(const Form& exact, int shown_digits, std::string& out) {
  DigitsBuffer<kLongestText> digits;
  WriteText(exact, shown_digits, digits);
  out.append(digits.view());
}

// The digits of a whole number, with its sign.
void AppendWholeDigits(bool negative, uint64_t magnitude, std::string& out) {
  char text[24];
  char* at = WriteDigitsBackwards(text + sizeof text, magnitude,
                                  magnitude == 0 ? 1 : DecimalDigitCount(magnitude));
  if (negative) *--at = '-';
  out.append(at, static_cast<size_t>(text + sizeof text - at));
}

// The digits of a Real from 1 up to 2^24 that the plain form writes without
// an exponent, from its decimal number in 64 bits: the shown digits kept
// (halves up, as RoundSignificant rounds), trailing zeros dropped, the
// point placed. False, with nothing written, for any other figure.
bool AppendSmallDigits(Real x, std::string& out) {
  SmallDecimal decimal;
  if (!SmallRealDecimal(x, decimal)) return false;
  // The decimal number has 8 or 9 digits: 1 or 2 of them go.
  const int dropped = DecimalDigitCount(decimal.whole) - kShownDigits;
  uint64_t kept = RoundToPowerOfTen(decimal.whole, dropped);
  int exponent = dropped - decimal.k;
  while (kept % 10 == 0) {  // a carry to 10^7 included
    kept /= 10;
    ++exponent;
  }
  const int length = DecimalDigitCount(kept);
  const int before_point = length + exponent;  // 1 or more
  if (exponent < -kShownDigits || before_point > kShownDigits) return false;
  char text[24];
  char* at = text + sizeof text;
  if (before_point >= length) {
    at = WriteDigitsBackwards(at, kept * kPowersOfTen[static_cast<size_t>(exponent)], before_point);
  } else {
    const int decimals = length - before_point;  // 1 to 7, and kept below 10^7
    const uint64_t whole = DivideByPowerOfTen(static_cast<uint32_t>(kept), decimals);
    at = WriteDigitsBackwards(at, kept - whole * kPowersOfTen[static_cast<size_t>(decimals)],
                              decimals);
    *--at = '.';
    at = WriteDigitsBackwards(at, whole, before_point);
  }
  if (decimal.negative) *--at = '-';
  out.append(at, static_cast<size_t>(text + sizeof text - at));
  return true;
}

// A whole number of at most 7 digits is written as it is.
bool AppendWhole(double x, std::string& out) {
  if (!(x > -1e7 && x < 1e7) || x != static_cast<double>(static_cast<int64_t>(x))) return false;
  const int64_t whole = static_cast<int64_t>(x);
  AppendWholeDigits(whole < 0, static_cast<uint64_t>(whole < 0 ? -whole : whole), out);
  return true;
}

// The same at 56 bits: at most 16 digits.
bool AppendWhole(const LongReal& x, std::string& out) {
  const int exponent = x.exponent();
  // A whole number below 10^16 < 2^54 has its point within the significand.
  if (x.IsZero() || exponent >= 0 || exponent <= -64) return false;
  const int point = -exponent;
  const uint64_t significand = x.significand();
  if ((significand & ((uint64_t{1} << point) - 1)) != 0) return false;
  const uint64_t whole = significand >> point;
  if (whole >= uint64_t{10000000000000000}) return false;
  AppendWholeDigits(x.negative(), whole, out);
  return true;
}

// n / 10^k and its remainder, by a constant divisor for the k that occur.
uint64_t DivideByTens(uint64_t n, int k, uint64_t& remainder) {
  uint64_t q;
  switch (k) {
    case 1:
      q = n / 10;
      break;
    case 2:
      q = n / 100;
      break;
    case 3:
      q = n / 1000;
      break;
    default:
      q = n / kPowersOfTen[static_cast<size_t>(k)];
  }
  remainder = n - q * kPowersOfTen[static_cast<size_t>(k)];
  return q;
}

// A LongReal's plain figure straight from its decimal number, in whole-number
// arithmetic: the same digits as RoundSignificant to 16 digits and WriteText
// make from its decimal form. `as_digits`: without the blank for the sign,
// with a 0 before a leading point. Returns the length written to `out`.
constexpr size_t kLongFigureRoom = 40;
size_t WriteLongFigure(const LongReal& x, bool as_digits, char* out) {
  const DecimalNumber number = ToDecimalNumber(x);
  char* at = out;
  if (number.negative) {
    *at++ = '-';
  } else if (!as_digits) {
    *at++ = ' ';
  }
  if (number.whole == 0) {
    *at++ = '0';
    return static_cast<size_t>(at - out);
  }
  // Kept to 16 significant digits, halves up on the first digit dropped.
  uint64_t whole = number.whole;
  int exponent = number.exponent;
  const int excess = DecimalDigitCount(whole) - kLongShownDigits;
  if (excess > 0) {
    uint64_t remainder;
    whole = DivideByTens(whole, excess, remainder);
    if (remainder >= kPowersOfTen[static_cast<size_t>(excess)] / 2) ++whole;
    exponent += excess;
  }
  // Trailing zeros into the exponent: at most 16 of them (10^16 from a carry).
  if (whole % kPowersOfTen[16] == 0) {
    whole /= kPowersOfTen[16];
    exponent += 16;
  }
  for (const int step : {8, 4, 2, 1}) {
    if (whole % kPowersOfTen[static_cast<size_t>(step)] == 0) {
      whole /= kPowersOfTen[static_cast<size_t>(step)];
      exponent += step;
    }
  }
  char digits[20] = {};
  const int length = DecimalDigitCount(whole);
  WriteDigitsBackwards(digits + length, whole, length);

  const int before_point = length + exponent;
  const auto copy = [&at, &digits](int from, int to) {
    for (int i = from; i < to; ++i) *at++ = digits[i];
  };
  if (exponent < -kLongShownDigits || before_point > kLongShownDigits) {
    *at++ = digits[0];
    if (length > 1) {
      *at++ = '.';
      copy(1, length);
    }
    *at++ = 'E';
    TextBuffer<4> power;
    AppendPowerOfTen(power, before_point - 1);
    for (const char c : power.view()) *at++ = c;
  } else if (before_point <= 0) {
    if (as_digits) *at++ = '0';
    *at++ = '.';
    for (int i = before_point; i < 0; ++i) *at++ = '0';
    copy(0, length);
  } else if (before_point >= length) {
    copy(0, length);
    for (int i = length; i < before_point; ++i) *at++ = '0';
  } else {
    copy(0, before_point);
    *at++ = '.';
    copy(before_point, length);
  }
  return static_cast<size_t>(at - out);
}

}  // namespace

std::string PlainFigureText(Real x) {
  return TextOf(ToShortDecimalForm(x));
}
std::string PlainFigureText(int whole) {
  return TextOf(ToShortDecimalForm(whole));
}
std::string PlainFigureText(const LongReal& x) {
  char text[kLongFigureRoom];
  return std::string(text, WriteLongFigure(x, false, text));
}

void AppendPlainFigureDigits(Real x, std::string& out) {
  if (!x.IsRareForm() && AppendWhole(x.ToDouble(), out)) return;
  if (AppendSmallDigits(x, out)) return;
  AppendDigitsOf(ToShortDecimalForm(x), kShownDigits, out);
}
void AppendPlainFigureDigits(int whole, std::string& out) {
  AppendDigitsOf(ToShortDecimalForm(whole), kShownDigits, out);
}
void AppendPlainFigureDigits(const LongReal& x, std::string& out) {
  if (AppendWhole(x, out)) return;
  char text[kLongFigureRoom];
  out.append(text, WriteLongFigure(x, true, text));
}

std::string PlainFigureTextGeneral(Real x) {
  return TextOf(ToDecimalFormGeneral(x));
}
std::string PlainFigureTextGeneral(int whole) {
  return TextOf(ToDecimalForm(whole));
}
std::string PlainFigureTextGeneral(const LongReal& x) {
  return TextOf(ToDecimalFormGeneral(x), kLongShownDigits);
}

}  // namespace debtrix
