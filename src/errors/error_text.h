// A raised error as the command line reports it: a short message and the
// error's number.
//
//   OverflowError            -> "overflow (error 6)"
//   MoreThanOneVariableError -> "more than one figure left out (error 211)"
#pragma once

#include <string>
#include <string_view>

#include "errors/errors.h"

namespace debtrix {

std::string_view ShortErrorMessage(ErrorNumber number);
// "<message> (error <number>)"
std::string ErrorReport(ErrorNumber number);
// "<number> <message>", the loan tape's error column.
std::string ErrorCell(ErrorNumber number);

}  // namespace debtrix
