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

#include <string_view>

#include "numfmt/long_real.h"
#include "numfmt/real.h"

namespace debtrix {

LongReal TextToNumber(std::string_view text);

// The figure an answer stands for: its plain numeric value rounded once more,
// to a Real ("8.125" -> 8.125, "1/3" -> 1, "0.1" -> the Real nearest 0.1).
Real TextToFigure(std::string_view text);

}  // namespace debtrix
