/*
 * Appends a result's rows to `out` after whatever it already holds.
 */
#include "cli/text_writer.h"

namespace debtrix {

void AppendText(const Result& result, std::string& out) {
  for (const std::string& row : result.rows) {
    out += row;
    out += '\n';
  }
}

}  // namespace debtrix
