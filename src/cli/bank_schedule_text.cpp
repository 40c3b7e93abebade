// The bank method's schedule as a report a person reads: the loan as a
// heading, the table of rows (a date column with --start, an extra column
// with a plan), then the summary.
#include <string>

#include "cli/bank_report.h"
#include "cli/bank_schedule.h"

namespace debtrix {
namespace {

constexpr size_t kNumberWidth = 6;
constexpr size_t kDateWidth = 12;
constexpr size_t kMoneyWidth = 15;

void Field(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

void Line(std::string& out, std::string_view label, std::string_view value) {
  out += ReportLine(label, value);
  out += '\n';
}

class BankTextWriter final : public BankScheduleWriter {
 public:
  explicit BankTextWriter(const BankScheduleSetting& setting) : s_(setting) {}

  void Head(std::string& out) override {
    out += "Amortization Schedule (bank method)\n";
    out += kReportRule;
    out += '\n';
    Line(out, "Principal", GroupedCents(s_.principal));
    Line(out, "Annual rate", DecimalText(s_.rate_percent, 0) + " %");
    Line(out, "Payments a year", std::to_string(s_.per_year));
    Line(out, "Number of payments", std::to_string(s_.count));
    Line(out, "Regular payment", GroupedCents(s_.payment));
    if (s_.dates != nullptr) Line(out, "First due date", DateText(s_.dates->Of(1)));
    if (s_.extras->extra != 0) Line(out, "Extra with each payment", GroupedCents(s_.extras->extra));
    for (const Lump& lump : s_.extras->lumps) {
      Line(out, "Extra with payment " + std::to_string(lump.number), GroupedCents(lump.amount));
    }
    out += '\n';
    Field(out, "No", kNumberWidth);
    if (s_.dates != nullptr) Field(out, "Date", kDateWidth);
    Field(out, "Payment", kMoneyWidth);
    Field(out, "Interest", kMoneyWidth);
    Field(out, "Principal", kMoneyWidth);
    if (s_.plan) Field(out, "Extra", kMoneyWidth);
    Field(out, "Balance", kMoneyWidth);
    out += '\n';
  }

  void Row(const debtrix::Row& row, std::string& out) override {
    Field(out, std::to_string(row.number), kNumberWidth);
    if (s_.dates != nullptr) Field(out, DateText(s_.dates->Of(row.number)), kDateWidth);
    Field(out, GroupedCents(row.payment), kMoneyWidth);
    Field(out, GroupedCents(row.interest), kMoneyWidth);
    Field(out, GroupedCents(row.principal), kMoneyWidth);
    if (s_.plan) Field(out, GroupedCents(row.extra), kMoneyWidth);
    Field(out, GroupedCents(row.balance), kMoneyWidth);
    out += '\n';
  }

  void Summary(const ScheduleFigures& f, std::string& out) override {
    out += '\n';
    Line(out, "Payments made", std::to_string(f.payments_made));
    Line(out, "Last payment", GroupedCents(f.last_payment));
    Line(out, "Total interest", GroupedCents(f.total_interest));
    Line(out, "Total paid", GroupedCents(f.total_paid));
    if (s_.plan) {
      Line(out, "Interest saved", GroupedCents(f.interest_saved));
      Line(out, "Payments saved", std::to_string(f.payments_saved));
    }
  }

 private:
  const BankScheduleSetting& s_;
};

}  // namespace

std::unique_ptr<BankScheduleWriter> BankTextScheduleWriter(const BankScheduleSetting& setting) {
  return std::make_unique<BankTextWriter>(setting);
}

}  // namespace debtrix
