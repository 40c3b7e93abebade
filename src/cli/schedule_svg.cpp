// The schedule as a picture: the rows in whole cents, and with a plan the
// same loan's rows without it, drawn by WriteSvgChart once the last row is
// in. Amounts of 10^15 dollars or more, or more than kMaxChartPayments
// payments, are a usage error.
#include <array>
#include <string>

#include "cli/answer_option.h"
#include "cli/schedule_writer.h"
#include "cli/svg_chart.h"
#include "numfmt/picture_template.h"

namespace debtrix {
namespace {

constexpr size_t kMaxChartPayments = 100'000;

// Amounts below 10^15 dollars: what the chart takes.
constexpr std::string_view kCentsTemplate = "###############.##";

// The amount as the schedule shows it (halves away from zero at the cent),
// in cents.
template <NumberType Num>
int64_t Cents(Num amount) {
  std::string shown;
  const std::array<TemplateItem, 1> item{amount};
  FormatWithTemplate(kCentsTemplate, item, shown);
  int64_t cents = 0;
  bool negative = false;
  for (const char c : shown) {
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      cents = cents * 10 + (c - '0');
    } else if (c != ' ' && c != '.') {
      // "%": wider than the template.
      throw UsageError{"--format svg: an amount too large to draw"};
    }
  }
  return negative ? -cents : cents;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

template <NumberType Num>
void AddRow(std::vector<ChartRow>& rows, const BasicScheduleRow<Num>& row,
            const BasicExtraPaymentPlan<Num>& plan) {
  if (rows.size() == kMaxChartPayments) {
    throw UsageError{"--format svg draws at most " + std::to_string(kMaxChartPayments) +
                     " payments"};
  }
  ChartRow& chart = rows.emplace_back();
  chart.number = Cents(row.payment_number) / 100;
  chart.payment = Cents(RowPayment(row));
  chart.interest = Cents(row.interest);
  chart.principal = Cents(row.principal_part);
  chart.balance = Cents(row.balance);
  int64_t added = Cents(plan.extra);
  for (const BasicLumpPayment<Num>& lump : plan.lumps) {
    if (lump.payment_number == chart.number) added += Cents(lump.amount);
  }
  chart.extra = std::min(added, chart.principal);
}

template <NumberType Num>
std::string PlanText(const BasicExtraPaymentPlan<Num>& plan) {
  std::string text;
  if (Cents(plan.extra) != 0) text = MoneyText(Cents(plan.extra)) + " more with every payment";
  for (const BasicLumpPayment<Num>& lump : plan.lumps) {
    if (Cents(lump.amount) == 0) continue;
    if (!text.empty()) text += ", ";
    text += MoneyText(Cents(lump.amount)) + " at payment " + std::to_string(lump.payment_number);
  }
  return text;
}

template <NumberType Num>
class ChartWriter final : public ScheduleWriter<Num> {
 public:
  explicit ChartWriter(const ScheduleSetting<Num>& setting) : setting_(setting) {}

  void Head(std::string&) override {}

  // Kept until the summary: the picture needs the whole loan.
  void Row(const BasicScheduleRow<Num>& row, std::string&) override {
    AddRow(rows_, row, setting_.plan);
    // With --start, each payment's due date.
    if (setting_.dates != nullptr) rows_.back().due = setting_.dates->Of(rows_.back().number);
  }

  void Summary(const BasicExtraPaymentSummary<Num>& summary, std::string& out) override {
    const BasicMortgageCase<Num>& mortgage = setting_.mortgage;
    SvgChartInput chart;
    chart.principal = MoneyText(Cents(mortgage.principal));
    chart.rate = Trimmed(mortgage.rate_text) + "%";
    const std::string years = Trimmed(mortgage.term_text);
    chart.term = years + (years == "1" ? " year" : " years");
    chart.payment = MoneyText(Cents(mortgage.monthly_payment));
    chart.per_year = 12;
    chart.opening_balance = Cents(setting_.start.balance);
    chart.rows = std::move(rows_);
    if (setting_.extras) {
      // The same schedule without the plan: its rows exactly.
      std::vector<ChartRow> baseline;
      const BasicExtraPaymentPlan<Num> none;
      BasicExtraPaymentSchedule<Num> schedule(setting_.start, none);
      BasicScheduleRow<Num> row;
      while (schedule.Next(row)) {
        AddRow(baseline, row, none);
        if (setting_.dates != nullptr)
          baseline.back().due = setting_.dates->Of(baseline.back().number);
      }
      chart.baseline = std::move(baseline);
      chart.plan = PlanText(setting_.plan);
      chart.interest_saved = MoneyText(Cents(summary.interest_saved));
    }
    out += WriteSvgChart(chart);
  }

 private:
  const ScheduleSetting<Num>& setting_;
  std::vector<ChartRow> rows_;
};

}  // namespace

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> SvgScheduleWriter(const ScheduleSetting<Num>& setting) {
  return std::make_unique<ChartWriter<Num>>(setting);
}

template std::unique_ptr<ScheduleWriter<Real>> SvgScheduleWriter(const ScheduleSetting<Real>&);
template std::unique_ptr<ScheduleWriter<LongReal>> SvgScheduleWriter(
    const ScheduleSetting<LongReal>&);

}  // namespace debtrix
