// The bank method's schedule as a picture: its rows' cents as they are, and
// with a plan the same loan's rows without it.
#include <string>
#include <vector>

#include "cli/answer_option.h"
#include "cli/bank_schedule.h"
#include "cli/svg_chart.h"

namespace debtrix {
namespace {

constexpr size_t kMaxChartPayments = 100'000;

void AddChartRow(std::vector<ChartRow>& rows, const Row& row, const DueDates* dates) {
  if (rows.size() == kMaxChartPayments) {
    throw UsageError{"--format svg draws at most " + std::to_string(kMaxChartPayments) +
                     " payments"};
  }
  ChartRow& chart = rows.emplace_back();
  chart.number = row.number;
  if (dates != nullptr) chart.due = dates->Of(row.number);
  chart.payment = row.payment;
  chart.interest = row.interest;
  chart.principal = row.principal;
  chart.extra = row.extra;
  chart.balance = row.balance;
}

std::string PlanText(const Plan& plan) {
  std::string text;
  if (plan.extra != 0) text = MoneyText(plan.extra) + " more with every payment";
  for (const Lump& lump : plan.lumps) {
    if (lump.amount == 0) continue;
    if (!text.empty()) text += ", ";
    text += MoneyText(lump.amount) + " at payment " + std::to_string(lump.number);
  }
  return text;
}

class BankSvgWriter final : public BankScheduleWriter {
 public:
  explicit BankSvgWriter(const BankScheduleSetting& setting) : s_(setting) {}

  void Head(std::string&) override {}

  // Kept until the summary: the picture needs the whole loan.
  void Row(const debtrix::Row& row, std::string&) override { AddChartRow(rows_, row, s_.dates); }

  void Summary(const ScheduleFigures& figures, std::string& out) override {
    SvgChartInput chart;
    chart.principal = MoneyText(s_.principal);
    chart.rate = DecimalText(s_.rate_percent, 0) + "%";
    chart.term = std::to_string(s_.count) + (s_.count == 1 ? " payment" : " payments");
    chart.payment = MoneyText(s_.payment);
    chart.per_year = static_cast<int>(s_.per_year);
    chart.opening_balance = s_.principal;
    chart.rows = std::move(rows_);
    if (s_.plan) {
      std::vector<ChartRow> baseline;
      const Outcome<Totals> plain = RunRows(
          s_.loan, Plan{}, [&](const debtrix::Row& row) { AddChartRow(baseline, row, s_.dates); });
      if (plain) chart.baseline = std::move(baseline);
      chart.plan = PlanText(*s_.extras);
      chart.interest_saved = MoneyText(figures.interest_saved);
    }
    out += WriteSvgChart(chart);
  }

 private:
  const BankScheduleSetting& s_;
  std::vector<ChartRow> rows_;
};

}  // namespace

std::unique_ptr<BankScheduleWriter> BankSvgScheduleWriter(const BankScheduleSetting& setting) {
  return std::make_unique<BankSvgWriter>(setting);
}

}  // namespace debtrix
