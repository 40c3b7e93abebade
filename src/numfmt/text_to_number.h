// The plain numeric value of a text: the number that the text begins with.
//
// Blanks, tabs and line feeds are skipped wherever they stand; "&H" and "&O"
// (or "&") introduce 16-bit whole numbers; otherwise an optional sign, digits
// with at most one point, then a type mark ("%", "#", "!") or an exponent
// ("E" or "D"). The first other character ends the number; a text without
// digits reads as 0. The result is exact to 56 bits, rounded once.
//
//   "  1 2 3" -> 123        "12.5%" -> 12.5     "$100" -> 0      "1,000" -> 1
//   "2k"      -> 2          "1e3"   -> 1000     "2d2"  -> 200    "-.5"   -> -0.5
//   "1.2.3"   -> 1.2        "&H10"  -> 16       "&HFFFF" -> -1   ""      -> 0
//   "1E39", "0E39" -> raise OverflowError         "1E-60" -> 0
#pragma once

#include <cstddef>
#include <string_view>

#include "numfmt/long_real.h"
#include "numfmt/real.h"

namespace debtrix {

LongReal TextToNumber(std::string_view text);

// The figure an answer stands for: its plain numeric value rounded once more,
// to a Real ("8.125" -> 8.125, "1/3" -> 1, "0.1" -> the Real nearest 0.1).
Real TextToFigure(std::string_view text);

// How much of a text its plain numeric value reads, so that a text read only
// in part can be refused: where the reading stops (the first character it
// does not use, blanks before it aside; the text's size when it uses every
// one), whether a type mark ended it, and whether a minus sign or a based
// whole number makes it a figure below 0. Never raises.
//
//   "6.5" -> used 3   " 1 000 " -> used 7   "6.5abc" -> used 3   "1.2.3" -> used 3
//   "6.5%" -> used 4, marked    "-3" -> negative    "-0" -> not negative
//   "&HFFFF" -> negative        "1e3" -> used 3     "1e39" -> used 4 (the value overflows)
struct NumberTextUse {
  size_t used = 0;
  bool marked = false;
  bool negative = false;
};
NumberTextUse ScanNumberText(std::string_view text);

}  // namespace debtrix
