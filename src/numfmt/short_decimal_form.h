// The decimal form held in place, for the figure texts that are written by
// the million: the same sign, digits and exponent as DecimalForm, the digits
// in a fixed buffer (a Real has at most 9, a LongReal 19, a whole number 10)
// instead of a std::string. The text code is written once for both forms.
//
//   ToShortDecimalForm(Real nearest 2.675)  -> {' ', "26750000", -7}
//   RoundSignificant(that, 3)               -> {' ', "268", -2}
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numfmt/decimal_form.h"
#include "numfmt/long_real.h"
#include "numfmt/real.h"

namespace debtrix {

class ShortDigits {
 public:
  static constexpr size_t kCapacity = 20;

  ShortDigits() = default;
  // The digits of a whole number, without leading zeros ("0" for 0),
  // written in place from the last one, two at a time.
  void AssignWhole(uint64_t whole) {
    size_t n = 1;
    while (n < kCapacity && whole >= kTens[n]) ++n;
    size_ = static_cast<uint8_t>(n);
    char* at = text_ + n;
    while (whole >= 100) {
      const size_t pair = static_cast<size_t>(whole % 100) * 2;
      whole /= 100;
      *--at = kPairs[pair + 1];
      *--at = kPairs[pair];
    }
    if (whole >= 10) {
      *--at = kPairs[whole * 2 + 1];
      *--at = kPairs[whole * 2];
    } else {
      *--at = static_cast<char>('0' + whole);
    }
  }

  size_t size() const { return size_; }
  char operator[](size_t i) const { return text_[i]; }
  char& operator[](size_t i) { return text_[i]; }
  operator std::string_view() const { return std::string_view(text_, size_); }
  friend bool operator==(const ShortDigits& a, std::string_view b) {
    return std::string_view(a) == b;
  }

  // The first n digits of `from` (n at most its size).
  void AssignPrefix(const ShortDigits& from, size_t n) {
    for (size_t i = 0; i < n; ++i) text_[i] = from.text_[i];
    size_ = static_cast<uint8_t>(n);
  }
  void AssignOne(char c) {
    text_[0] = c;
    size_ = 1;
  }
  void Shorten(size_t n) { size_ = static_cast<uint8_t>(n); }

 private:
  static constexpr uint64_t kTens[kCapacity] = {1,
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
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  char text_[kCapacity] = {'0'};
  uint8_t size_ = 1;
};

struct ShortDecimalForm {
  char sign = ' ';
  ShortDigits digits;
  int exponent = 0;
};

// The same values as ToDecimalForm.
ShortDecimalForm ToShortDecimalForm(Real x);
ShortDecimalForm ToShortDecimalForm(const LongReal& x);
ShortDecimalForm ToShortDecimalForm(int whole);

// The decimal form's number, its digits not written out: the magnitude is
// whole x 10^exponent (whole 0 for zero), with the same digits as the form.
struct DecimalNumber {
  bool negative = false;
  uint64_t whole = 0;
  int exponent = 0;
};
DecimalNumber ToDecimalNumber(Real x);
DecimalNumber ToDecimalNumber(const LongReal& x);

// The same rounding as RoundSignificant on a DecimalForm.
ShortDecimalForm RoundSignificant(const ShortDecimalForm& form, int n);

}  // namespace debtrix
