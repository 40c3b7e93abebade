// The amortization schedule in one form: a writer appends its head, then
// one row at a time, then its summary. One writer per form (text, CSV,
// JSON, SVG); another form is one more writer here and one more case in
// ScheduleWriterFor.
//
//   text: "\r\nPMT     INTEREST    PRINCIPAL      BALANCE\r\n"
//         "  1       $75.00    $3,308.44    $6,691.56\r\n" ... "Last payment is.... $3,383.49\r\n"
//   csv:  "pmt,interest,principal,balance\r\n" "1,75.00,3308.44,6691.56\r\n" ...
//   json: {"calculation":"schedule",...,"monthly_payment":3383.44,"total_interest":150.32,
//          "rows":[{"pmt":1,"interest":75.00,...},...],"last_payment":3383.49}\n
//   svg:  the picture of the loan (cli/svg_chart.h), written with the summary
#pragma once

#include <memory>
#include <span>
#include <string>

#include "cli/calculation.h"
#include "cli/output_format.h"
#include "cli/schedule_output.h"
#include "core/extra_payments.h"
#include "core/mortgage.h"
#include "core/schedule.h"
#include "lender/due_dates.h"
#include "numfmt/number_type.h"

namespace debtrix {

// What a writer may show besides the rows; it outlives the writer.
template <NumberType Num>
struct ScheduleSetting {
  const Calculation& calculation;
  CaseTexts texts;
  std::span<const bool> given;
  const ScheduleRequest& request;
  const BasicMortgageCase<Num>& mortgage;  // its payment and total interest computed
  // The schedule's start and the plan, for a form that shows more than the
  // rows (a chart of the loan with and without the plan).
  const BasicScheduleState<Num>& start;
  const BasicExtraPaymentPlan<Num>& plan;
  // The plan adds something: each row shows its payment, and the plan's
  // summary follows. Without it every byte is as it is without a plan.
  bool extras = false;
  // With --start: each row's due date beside its number.
  const DueDates* dates = nullptr;
};

template <NumberType Num>
class ScheduleWriter {
 public:
  virtual ~ScheduleWriter() = default;
  virtual void Head(std::string& out) = 0;
  virtual void Row(const BasicScheduleRow<Num>& row, std::string& out) = 0;
  virtual void Summary(const BasicExtraPaymentSummary<Num>& summary, std::string& out) = 0;
};

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> TextScheduleWriter(const ScheduleSetting<Num>& setting);
template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> CsvScheduleWriter(const ScheduleSetting<Num>& setting);
template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> JsonScheduleWriter(const ScheduleSetting<Num>& setting);

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> SvgScheduleWriter(const ScheduleSetting<Num>& setting);

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> ScheduleWriterFor(OutputFormat format,
                                                       const ScheduleSetting<Num>& setting) {
  switch (format) {
    case OutputFormat::Text:
      return TextScheduleWriter(setting);
    case OutputFormat::Csv:
      return CsvScheduleWriter(setting);
    case OutputFormat::Json:
      return JsonScheduleWriter(setting);
    case OutputFormat::Svg:
      return SvgScheduleWriter(setting);
  }
  return nullptr;
}

}  // namespace debtrix
