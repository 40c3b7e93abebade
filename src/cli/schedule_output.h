// The amortization schedule on the command line. As text it is the printed
// report byte for byte: an empty line, the heading, one line a payment and
// the closing line, each ended by CR LF. As CSV one record a payment
// (pmt, interest, principal, balance); as JSON the summary figures and an
// array of the payments.
//
// With extra payments (--extra, --lump) the rows are those of the plan, and
// each also shows its payment (interest + principal part) in CSV and JSON;
// text and JSON end with the plan's summary. A plan that adds nothing (no
// extras, or all 0) leaves the output as it is without one, byte for byte.
//
// With --start each row also shows its due date (monthly from the start).
//
// Each form is one writer (cli/schedule_writer.h); this unit reads the
// answers and the plan, runs the schedule and hands each row to the writer.
// The bank method's schedule has writers of its own (cli/bank_schedule.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/calculation.h"
#include "cli/method.h"
#include "cli/output.h"
#include "cli/output_format.h"
#include "cli/precision.h"

namespace debtrix {

// What a run asks of the schedule beyond the mortgage's three answers.
struct ScheduleRequest {
  PrecisionChoice precision;
  Method method = Method::Screen;
  std::optional<std::string> extra;  // --extra, as given
  std::vector<std::string> lumps;    // --lump AMOUNT@N, as given, in order
  std::optional<std::string> start;  // --start YYYY-MM-DD: each row gains its due date
};

// Computes the mortgage and its schedule into `out`, spilling as it goes.
// Raises the calculation's errors; throws UsageError for a refused answer,
// extra or lump. False (errno set) when holding the output failed.
bool WriteSchedule(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                   OutputFormat format, HeldOutput& out, const ScheduleRequest& request = {});

}  // namespace debtrix
