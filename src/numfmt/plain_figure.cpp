#include "numfmt/plain_figure.h"

#include <bit>
#include <cstdint>

#include "numfmt/decimal_form.h"
#include "numfmt/figure_digits.h"
#include "numfmt/general_paths.h"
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

// The digits of a whole number written back from `end`, two at a time;
// returns where they start.
char* WriteDigitsBefore(uint64_t n, char* end) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* at = end;
  while (n >= 100) {
    const size_t pair = static_cast<size_t>(n % 100) * 2;
    n /= 100;
    *--at = kPairs[pair + 1];
    *--at = kPairs[pair];
  }
  if (n >= 10) {
    *--at = kPairs[n * 2 + 1];
    *--at = kPairs[n * 2];
  } else {
    *--at = static_cast<char>('0' + n);
  }
  return at;
}

// The digits of a whole number, with its sign.
void AppendWholeDigits(bool negative, uint64_t magnitude, std::string& out) {
  char text[24];
  char* at = WriteDigitsBefore(magnitude, text + sizeof text);
  if (negative) *--at = '-';
  out.append(at, static_cast<size_t>(text + sizeof text - at));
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

// 10^n for n = 0 to 19.
constexpr uint64_t kTens[20] = {1,
                                10,
                                100,
                                1000,
                                10000,
                                100000,
                                1000000,
                                10000000,
                                100000000,
                                1000000000,
                                10000000000,
                                100000000000,
                                1000000000000,
                                10000000000000,
                                100000000000000,
                                1000000000000000,
                                10000000000000000,
                                100000000000000000,
                                1000000000000000000,
                                10000000000000000000u};

// How many digits a whole number above 0 has.
int DigitCount(uint64_t n) {
  const int guess = (std::bit_width(n) * 1233) >> 12;  // 1233 / 4096 just above log10(2)
  return guess + (n >= kTens[guess] ? 1 : 0);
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
      q = n / kTens[k];
  }
  remainder = n - q * kTens[k];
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
  const int excess = DigitCount(whole) - kLongShownDigits;
  if (excess > 0) {
    uint64_t remainder;
    whole = DivideByTens(whole, excess, remainder);
    if (remainder >= kTens[excess] / 2) ++whole;
    exponent += excess;
  }
  // Trailing zeros into the exponent: at most 16 of them (10^16 from a carry).
  if (whole % kTens[16] == 0) {
    whole /= kTens[16];
    exponent += 16;
  }
  for (const int step : {8, 4, 2, 1}) {
    if (whole % kTens[step] == 0) {
      whole /= kTens[step];
      exponent += step;
    }
  }
  char digits[20] = {};
  const int length = DigitCount(whole);
  WriteDigitsBefore(whole, digits + length);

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
