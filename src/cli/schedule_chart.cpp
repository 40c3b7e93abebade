#include "cli/schedule_chart.h"

#include <array>
#include <string>

#include "cli/answer_option.h"
#include "numfmt/picture_template.h"

namespace debtrix {
namespace {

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
std::vector<ChartRow> ChartRows(const BasicScheduleState<Num>& start,
                                const BasicExtraPaymentPlan<Num>& plan,
                                BasicExtraPaymentSummary<Num>* summary = nullptr) {
  const int64_t extra = Cents(plan.extra);
  std::vector<ChartRow> rows;
  BasicExtraPaymentSchedule<Num> schedule(start, plan);
  BasicScheduleRow<Num> row;
  while (schedule.Next(row)) {
    if (rows.size() == kMaxChartPayments) {
      throw UsageError{"--format svg draws at most " + std::to_string(kMaxChartPayments) +
                       " payments"};
    }
    ChartRow& chart = rows.emplace_back();
    chart.number = static_cast<int>(Cents(row.payment_number) / 100);
    chart.payment = Cents(RowPayment(row));
    chart.interest = Cents(row.interest);
    chart.principal = Cents(row.principal_part);
    chart.balance = Cents(row.balance);
    int64_t added = extra;
    for (const BasicLumpPayment<Num>& lump : plan.lumps) {
      if (lump.payment_number == chart.number) added += Cents(lump.amount);
    }
    chart.extra = std::min(added, chart.principal);
  }
  if (summary != nullptr) *summary = schedule.Summary();
  return rows;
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

}  // namespace

template <NumberType Num>
SvgChartInput ScheduleChartInput(const BasicMortgageCase<Num>& mortgage,
                                 const BasicScheduleState<Num>& start,
                                 const BasicExtraPaymentPlan<Num>& plan) {
  SvgChartInput chart;
  chart.principal = MoneyText(Cents(mortgage.principal));
  chart.rate = Trimmed(mortgage.rate_text) + "%";
  const std::string years = Trimmed(mortgage.term_text);
  chart.term = years + (years == "1" ? " year" : " years");
  chart.payment = MoneyText(Cents(mortgage.monthly_payment));
  chart.per_year = 12;
  chart.opening_balance = Cents(start.balance);
  if (!HasExtras(plan)) {
    chart.rows = ChartRows(start, plan);
    return chart;
  }
  BasicExtraPaymentSummary<Num> summary;
  chart.rows = ChartRows(start, plan, &summary);
  chart.baseline = ChartRows(start, BasicExtraPaymentPlan<Num>{});
  chart.plan = PlanText(plan);
  chart.interest_saved = MoneyText(Cents(summary.interest_saved));
  return chart;
}

template <NumberType Num>
bool WriteScheduleChart(const BasicMortgageCase<Num>& mortgage,
                        const BasicScheduleState<Num>& start,
                        const BasicExtraPaymentPlan<Num>& plan, HeldOutput& out) {
  out.buffer() += WriteSvgChart(ScheduleChartInput(mortgage, start, plan));
  return out.Spill();
}

template SvgChartInput ScheduleChartInput(const BasicMortgageCase<Real>&,
                                          const BasicScheduleState<Real>&,
                                          const BasicExtraPaymentPlan<Real>&);
template SvgChartInput ScheduleChartInput(const BasicMortgageCase<LongReal>&,
                                          const BasicScheduleState<LongReal>&,
                                          const BasicExtraPaymentPlan<LongReal>&);
template bool WriteScheduleChart(const BasicMortgageCase<Real>&, const BasicScheduleState<Real>&,
                                 const BasicExtraPaymentPlan<Real>&, HeldOutput&);
template bool WriteScheduleChart(const BasicMortgageCase<LongReal>&,
                                 const BasicScheduleState<LongReal>&,
                                 const BasicExtraPaymentPlan<LongReal>&, HeldOutput&);

}  // namespace debtrix
