// The decimal form of a figure, from which all number output starts, and
// significant-digit rounding on its digits.
//
// A decimal form is a sign (' ' for a value not below 0, '-' for a negative
// one), a digit string without leading zeros ("0" for zero) and the power of
// ten of its last digit: value = digits x 10^exponent.
//
//   ToDecimalForm(Real nearest 2.675)     -> {' ', "26750000", -7}
//   ToDecimalForm(Real nearest 1.005)     -> {' ', "100500000", -8}
//   ToDecimalForm(Real(0))                -> {' ', "0", 0}
//   ToDecimalForm(Whole 360)              -> {' ', "360", 0}
//   RoundSignificant({' ', "26750000", -7}, 3)  -> {' ', "268", -2}
//   RoundSignificant({' ', "99960000", -7}, 3)  -> {' ', "1", 1}   (10.0)
//   RoundSignificant({'-', "4", -3}, 0)          -> {'-', "0", ...}  sign kept
#pragma once

#include <string>

#include "numfmt/long_real.h"
#include "numfmt/real.h"
#include "numfmt/real_math.h"

namespace debtrix {

struct DecimalForm {
  char sign = ' ';
  std::string digits = "0";
  int exponent = 0;

  friend bool operator==(const DecimalForm&, const DecimalForm&) = default;
};

// 8 or 9 digits for a Real, 17 to 19 for a LongReal, a whole number's own digits.
DecimalForm ToDecimalForm(Real x);
DecimalForm ToDecimalForm(const LongReal& x);
DecimalForm ToDecimalForm(int whole);

// Keeps n significant digits, halves away from zero on the decimal digits,
// then drops trailing zeros (one digit always stays). The sign stays as it
// was, also when the digits round to zero.
DecimalForm RoundSignificant(const DecimalForm& form, int n);

// The power of an exponent form after its letter: a sign and at least two
// digits (7 -> "+07", -8 -> "-08", 38 -> "+38", 123 -> "+123").
// `Out` is a std::string or any buffer with push_back.
template <typename Out>
void AppendPowerOfTen(Out& out, int power) {
  out.push_back(power < 0 ? '-' : '+');
  const int magnitude = power < 0 ? -power : power;
  if (magnitude >= 100) out.push_back(static_cast<char>('0' + magnitude / 100 % 10));
  out.push_back(static_cast<char>('0' + magnitude / 10 % 10));
  out.push_back(static_cast<char>('0' + magnitude % 10));
}

}  // namespace debtrix
