// The plain figure text: how a figure is written without a template.
// A sign position (' ' or '-'), at most 7 significant digits, no leading zero
// before the point, exponent form for very large or small values.
//
//   0 -> " 0"            360 -> " 360"          -1 -> "-1"
//   0.5 -> " .5"         100000 -> " 100000"    1234567 -> " 1234567"
//   12345678 -> " 1.234568E+07"                 1/3 -> " .3333333"
//   2/3 -> " .6666667"   0.0000001 -> " .0000001"
//   0.000000015 -> " 1.5E-08"                   16777217 -> " 1.677722E+07"
#pragma once

#include <string>

#include "numfmt/long_real.h"
#include "numfmt/real.h"

namespace debtrix {

std::string PlainFigureText(Real x);
std::string PlainFigureText(int whole);

// The same form for a LongReal, with at most 16 significant digits:
//   1/3 -> " .3333333333333333"   12.5 -> " 12.5"   1E17 -> " 1E+17"
std::string PlainFigureText(const LongReal& x);

// The digits of the plain figure text as a JSON number, appended to `out`,
// written straight from the value: no blank for the sign, a 0 before a
// leading point.
//   12 -> "12"   0.5 -> "0.5"   -0.5 -> "-0.5"   12345678 -> "1.234568E+07"
void AppendPlainFigureDigits(Real x, std::string& out);
void AppendPlainFigureDigits(int whole, std::string& out);
void AppendPlainFigureDigits(const LongReal& x, std::string& out);

}  // namespace debtrix
