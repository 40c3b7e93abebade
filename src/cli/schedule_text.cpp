// The schedule as the printed report, byte for byte: an empty line, the
// heading, one line a payment, and the closing line, each ended by CR LF.
// With a plan, the plan's figures stand around the closing line, their
// labels as wide as its label so that the amounts line up under it.
#include <string>
#include <string_view>

#include "cli/schedule_fields.h"
#include "cli/schedule_writer.h"
#include "core/schedule_lines.h"

namespace debtrix {
namespace {

constexpr std::string_view kCrLf = "\r\n";

constexpr std::string_view kPaymentsMadeLabel = "Payments made......";
constexpr std::string_view kTotalInterestLabel = "Total interest.....";
constexpr std::string_view kInterestSavedLabel = "Interest saved.....";
constexpr std::string_view kPaymentsSavedLabel = "Payments saved.....";
static_assert(kPaymentsMadeLabel.size() == kLastPaymentLabel.size());
static_assert(kTotalInterestLabel.size() == kLastPaymentLabel.size());
static_assert(kInterestSavedLabel.size() == kLastPaymentLabel.size());
static_assert(kPaymentsSavedLabel.size() == kLastPaymentLabel.size());

// A summary line: the label, one blank, the amount or count in the width
// of "$$,###,###.##".
void AppendSummaryLine(std::string& out, std::string_view label, std::string_view field) {
  out += label;
  out += ' ';
  out += field;
  out += kCrLf;
}

void AppendSummaryCount(std::string& out, std::string_view label, int count) {
  std::string field = std::to_string(count);
  if (field.size() < kScheduleMoneyTemplate.size()) {
    field.insert(0, kScheduleMoneyTemplate.size() - field.size(), ' ');
  }
  AppendSummaryLine(out, label, field);
}

template <NumberType Num>
void AppendSummaryAmount(std::string& out, std::string_view label, Num amount) {
  std::string field;
  FormatScheduleAmount(amount, field);
  AppendSummaryLine(out, label, field);
}

// With --start, a due date column after the balance.
constexpr std::string_view kDateHeading = "    DUE DATE";

template <NumberType Num>
class TextWriter final : public ScheduleWriter<Num> {
 public:
  TextWriter(bool extras, const DueDates* dates) : extras_(extras), dates_(dates) {}

  void Head(std::string& out) override {
    out += kCrLf;
    out += kScheduleHeading;
    if (dates_ != nullptr) out += kDateHeading;
    out += kCrLf;
  }

  void Row(const BasicScheduleRow<Num>& row, std::string& out) override {
    FormatScheduleRow(row, line_);
    out += line_;
    if (dates_ != nullptr) {
      out += "  ";
      out += DateText(dates_->Of(++rows_));
    }
    out += kCrLf;
  }

  void Summary(const BasicExtraPaymentSummary<Num>& s, std::string& out) override {
    if (extras_) {
      AppendSummaryCount(out, kPaymentsMadeLabel, s.payments_made);
      AppendSummaryAmount(out, kTotalInterestLabel, s.total_interest);
      AppendSummaryAmount(out, kInterestSavedLabel, s.interest_saved);
    }
    out += LastPaymentLine(s.last_payment);
    out += kCrLf;
    if (extras_) AppendSummaryCount(out, kPaymentsSavedLabel, s.payments_saved);
  }

 private:
  bool extras_;
  const DueDates* dates_;
  int64_t rows_ = 0;
  std::string line_;
};

}  // namespace

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> TextScheduleWriter(const ScheduleSetting<Num>& setting) {
  return std::make_unique<TextWriter<Num>>(setting.extras, setting.dates);
}

template std::unique_ptr<ScheduleWriter<Real>> TextScheduleWriter(const ScheduleSetting<Real>&);
template std::unique_ptr<ScheduleWriter<LongReal>> TextScheduleWriter(
    const ScheduleSetting<LongReal>&);

}  // namespace debtrix
