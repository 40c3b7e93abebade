// The amortization schedule by the lender's method: every row in whole
// cents, interest + principal = payment and previous balance - principal =
// balance on each, the totals the rows' sums. One writer per form, as for
// the screens' schedule:
//
//   text: a heading (principal, rate, payments a year, payment count,
//         payment, first due date), the table, then the summary
//   csv:  number,date,payment,interest,principal,extra,balance  (date with
//         --start, extra with a plan), one record a row
//   json: {"calculation":"schedule","method":"bank","inputs":{...},
//          "rows":[{"number":1,"payment":2528.27,...},...],"monthly_payment":2528.27,
//          "payments_made":360,"last_payment":2530.88,"total_interest":510179.81,...}
//   svg:  the picture of the loan (cli/svg_chart.h), from the rows' cents
#pragma once

#include <memory>
#include <span>
#include <string>

#include "cli/calculation.h"
#include "cli/output.h"
#include "cli/output_format.h"
#include "cli/schedule_output.h"
#include "lender/calculations.h"
#include "lender/due_dates.h"

namespace debtrix {

// The loan as read, for the writers; it outlives them.
struct BankScheduleSetting {
  const Calculation& calculation;
  CaseTexts texts;
  std::span<const bool> given;
  const ScheduleRequest& request;
  Cents principal = 0;
  Decimal rate_percent{};
  int64_t per_year = 12;
  int64_t count = 0;
  Cents payment = 0;
  const DueDates* dates = nullptr;  // with --start
  bool plan = false;                // the plan adds something
  // The loan without the plan, for a form that shows it beside the plan's.
  Loan loan{};
  const Plan* extras = nullptr;
};

class BankScheduleWriter {
 public:
  virtual ~BankScheduleWriter() = default;
  virtual void Head(std::string& out) = 0;
  virtual void Row(const Row& row, std::string& out) = 0;
  virtual void Summary(const ScheduleFigures& figures, std::string& out) = 0;
};

std::unique_ptr<BankScheduleWriter> BankTextScheduleWriter(const BankScheduleSetting& setting);
std::unique_ptr<BankScheduleWriter> BankCsvScheduleWriter(const BankScheduleSetting& setting);
std::unique_ptr<BankScheduleWriter> BankJsonScheduleWriter(const BankScheduleSetting& setting);
std::unique_ptr<BankScheduleWriter> BankSvgScheduleWriter(const BankScheduleSetting& setting);

// Reads the loan, the plan and the start, and writes the schedule into
// `out`, spilling as it goes. Throws UsageError and BankFailure; false
// (errno set) when holding the output failed.
bool WriteBankSchedule(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                       OutputFormat format, HeldOutput& out, const ScheduleRequest& request);

}  // namespace debtrix
