// A result as text: its rows, top to bottom, each ended by a line feed.
#pragma once

#include <string>

#include "cli/result.h"

namespace debtrix {

void AppendText(const Result& result, std::string& out);

}  // namespace debtrix
