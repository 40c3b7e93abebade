// Power, logarithm, exponential, floor and whole-number rounding on LongReal,
// with the same shape, special cases and errors as the Real versions.
//
// Ln and Exp are computed in 128-bit integer arithmetic, to about 2^-110 of
// the result, and rounded once to 56 bits: so every result is the exact value
// correctly rounded (to nearest), unless that value lies within 2^-50 of a
// unit in the last place of a halfway point, where it may round the other
// way. The error is thus below 0.5 + 2^-50 units in the last place, and the
// same on every machine (no floating-point hardware or library is used).
// Power rounds each of its products and quotients to LongReal, as the Real
// version rounds to Real, and carries those roundings along.
//
//   Power(LongReal(0), LongReal(0))      -> 1
//   Power(LongReal(0), LongReal(-1))     -> raises DivisionByZeroError
//   Power(LongReal(-2), LongReal(3))     -> -8
//   Power(1.01, -360)                    -> 1 / (1.01^360), the whole power by
//                                           repeated squaring from the lowest bit
//   Ln(LongReal(1))                      -> exactly 0
//   Ln(LongReal(0))                      -> raises IllegalFunctionCallError
//   Exp(LongReal(89))                    -> raises OverflowError
//   Floor(-2.5) -> -3, Truncate(-2.5) -> -2 (LongReals, no range limit)
//   RoundToWhole(-2.5) -> -3, RoundToWhole(32767.5) -> raises OverflowError
#pragma once

#include "numfmt/long_real.h"
#include "numfmt/real_math.h"

namespace debtrix {

LongReal Power(LongReal x, LongReal y);
LongReal Ln(LongReal x);
LongReal Exp(LongReal x);       // OverflowError above the range, 0 below it
LongReal Floor(LongReal x);     // the largest whole LongReal not above x
LongReal Truncate(LongReal x);  // toward zero
Whole RoundToWhole(LongReal x);

}  // namespace debtrix
