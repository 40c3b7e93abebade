// The mortgage's three answers, read as its page reads them; the summary
// and the schedule both start from them.
#pragma once

#include "cli/calculation.h"
#include "core/mortgage.h"

namespace debtrix {

// Throws UsageError for a refused answer; raises what the shorthand raises.
template <NumberType Num = Real>
BasicMortgageCase<Num> ReadMortgageAnswers(CaseTexts texts);

}  // namespace debtrix
