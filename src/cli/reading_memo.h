// The pure readings of answer texts, remembered per thread. A loan tape's
// terms, payment frequencies and rates repeat from record to record, and
// reading a text (its refusal rule, its 56-bit value) or writing a figure's
// plain text is the same work every time. Only readings that succeeded are
// kept, so an error is raised where and when it always was. The figures
// are kept for each number type apart. Amounts (principals, payments) seldom
// repeat, so the calculations read them directly: a memo that always misses
// costs more than it saves.
//
//   MemoReadAnswer(option, " 30 ")  -> as ReadAnswer(option, " 30 ")
//   MemoNumber("7.5")               -> FigureOf<Real>("7.5"), Narrow(TextToNumber("7.5"))
//   MemoNumber<LongReal>("7.5")     -> FigureOf<LongReal>("7.5"), not narrowed
//   MemoPlainFigureText(12)         -> PlainFigureText(12)
#pragma once

#include <string>
#include <string_view>

#include "cli/answer_option.h"
#include "numfmt/number_type.h"

namespace debtrix {

AnswerText MemoReadAnswer(const AnswerOption& option, std::string_view text);
template <NumberType Num = Real>
Num MemoNumber(std::string_view text);
const std::string& MemoPlainFigureText(Real x);
const std::string& MemoPlainFigureText(const LongReal& x);

}  // namespace debtrix
