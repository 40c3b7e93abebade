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

}  // namespace debtrix
