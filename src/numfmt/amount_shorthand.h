// The amount shorthand: "2,000" and "2k" or "2K" read as 2000.
//
//   "2,000" -> 2000   "1,2,3" -> 123   ",,," -> 0     "2k" -> 2000
//   "2.5K" -> 2500    "-3k" -> -3000   "1e3k" -> 1000000
//   "2kk" -> 2000     "2k5" -> 2       "K" -> 0       "2K " -> 2
//   "$2,000" -> 0     "2,000$" -> 2000 "1,5K" -> 15000
//   "1E38K" -> raises OverflowError
#pragma once

#include <string>
#include <string_view>

#include "numfmt/long_real.h"
#include "numfmt/real.h"

namespace debtrix {

// The text with every comma removed (the shorthand's working text).
std::string RemoveCommas(std::string_view text);

// The shorthand figure of an answer text, at 56 bits.
LongReal ParseAmountShorthandLong(std::string_view text);

// The shorthand figure of an answer text, narrowed once to a Real.
Real ParseAmountShorthand(std::string_view text);

// Whether the shorthand reads every character of the text (blanks aside):
// its commas, a last k or K, and the rest by its plain numeric value, with
// no type mark; and whether it stands for an amount below 0.
//   "1,200,000", "1200k", " 2 k" -> whole    "1.2m", "2k ", "2k5", "5%" -> not whole
//   "-3k" -> whole, negative                  "-0k" -> whole, not negative
struct ShorthandUse {
  bool whole = false;
  bool negative = false;
};
ShorthandUse ScanAmountShorthand(std::string_view text);

}  // namespace debtrix
