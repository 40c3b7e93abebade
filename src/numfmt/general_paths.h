// The general ways of the number texts, which the fast ways of the public
// functions stand in for wherever those apply. Each gives exactly the result
// of its public function for every input, by the plain long route (wide
// integers, digit strings, the template read afresh); they are kept for the
// inputs the fast ways leave to them, and so that tests can hold the two equal.
#pragma once

#include <string_view>

#include "numfmt/long_real.h"

namespace debtrix {

// As TextToNumber: every text read character by character, every power of
// ten applied in wide integers.
LongReal TextToNumberGeneral(std::string_view text);

}  // namespace debtrix
