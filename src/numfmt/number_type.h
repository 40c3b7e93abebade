// What a calculation needs of its number type beyond + - x /, the
// comparisons and the power, logarithm and floor (overloaded alike for both), so that one algorithm
// text serves both Real (the figures the screens show) and LongReal (the same steps carried out at
// 56 bits).
//
//   FromInt<Real>(100)              -> 100 as a Real
//   FigureOf<Real>("7.5")           -> TextToFigure("7.5"): the plain value, narrowed once
//   FigureOf<LongReal>("7.5")       -> the plain numeric value, not narrowed
//   ShorthandFigure<LongReal>("2k") -> 2000, not narrowed (Real: ParseAmountShorthand)
//   FromLongReal<Real>(x)           -> Narrow(x);  FromLongReal<LongReal>(x) -> x
#pragma once

#include <concepts>
#include <string_view>

#include "numfmt/amount_shorthand.h"
#include "numfmt/long_real.h"
#include "numfmt/long_real_math.h"
#include "numfmt/real.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"

namespace debtrix {

template <class Num>
concept NumberType = std::same_as<Num, Real> || std::same_as<Num, LongReal>;

template <NumberType Num>
inline Num FromInt(int n) {
  if constexpr (std::same_as<Num, Real>) {
    return Real(n);
  } else {
    return LongReal::FromInt(n);
  }
}

template <NumberType Num>
inline Num FromLongReal(const LongReal& x) {
  if constexpr (std::same_as<Num, Real>) {
    return Narrow(x);
  } else {
    return x;
  }
}

// A constant that both types hold exactly (at most 24 significant bits).
template <NumberType Num>
inline Num ExactFigure(double d) {
  const Real r = Real::FromDouble(d);
  if constexpr (std::same_as<Num, Real>) {
    return r;
  } else {
    return LongReal::FromReal(r);
  }
}

// The plain numeric value of a typed text, as the number type keeps it.
template <NumberType Num>
inline Num FigureOf(std::string_view text) {
  if constexpr (std::same_as<Num, Real>) {
    return TextToFigure(text);
  } else {
    return TextToNumber(text);
  }
}

// The amount shorthand's figure of a typed text ("2,000", "2k").
template <NumberType Num>
inline Num ShorthandFigure(std::string_view text) {
  if constexpr (std::same_as<Num, Real>) {
    return ParseAmountShorthand(text);
  } else {
    return ParseAmountShorthandLong(text);
  }
}

}  // namespace debtrix
