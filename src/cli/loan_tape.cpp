#include "cli/loan_tape.h"

namespace debtrix {

int RunLoanTape(const TapeRun&) {
  throw UsageError{"--input is not ready"};
}

}  // namespace debtrix
