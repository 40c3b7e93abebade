// Power, logarithm, exponential, floor and whole-number rounding on Real.
//
//   Power(Real(0), Real(0))                 -> 1
//   Power(Real(0), Real(-1))                -> raises DivisionByZeroError
//   Power(Real(-2), Real(3))                -> -8
//   Power(Real(-8), Real(1) / Real(3))      -> raises IllegalFunctionCallError
//   Power(1.01, -360)                       -> 1 / (1.01^360), the whole power by
//                                              repeated squaring from the lowest bit
//   Ln(Real(1))                             -> exactly 0
//   Ln(Real(0))                             -> raises IllegalFunctionCallError
//   Floor(2.7) -> 2,  Floor(-2.5) -> -3 (a Real, no range limit)
//   RoundToWhole(2.5) -> 3, RoundToWhole(-2.5) -> -3, RoundToWhole(32767.5) -> OverflowError
#pragma once

#include <cstdint>

#include "numfmt/real.h"

namespace debtrix {

// A whole number: 16 bits, two's complement.
using Whole = int16_t;

Real Power(Real x, Real y);
// x^n by repeated squaring from the lowest bit of n, every square and every
// partial product rounded once as a Real product (Power's whole part).
Real WholePower(Real x, uint32_t n);
// The same, each product checked as it is formed: the way WholePower is
// held to in tests, and its own way for the rare cases.
Real WholePowerChecked(Real x, uint32_t n);
Real Ln(Real x);        // within the last bit of Real
Real Exp(Real x);       // within the last bit of Real; OverflowError above the range
Real Floor(Real x);     // inline, beside Real in real.h
Real Truncate(Real x);  // toward zero
Whole RoundToWhole(Real x);

}  // namespace debtrix
