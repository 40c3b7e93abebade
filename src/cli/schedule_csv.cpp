// The schedule as CSV: a header, then one record a payment with the digits
// the report shows; with a plan each record also carries its payment, and
// with the precision named, the precision.
#include <string>
#include <string_view>

#include "cli/csv_writer.h"
#include "cli/schedule_fields.h"
#include "cli/schedule_writer.h"

namespace debtrix {
namespace {

template <NumberType Num>
class CsvWriter final : public ScheduleWriter<Num> {
 public:
  explicit CsvWriter(const ScheduleSetting<Num>& setting)
      : extras_(setting.extras), precision_(setting.request.precision), dates_(setting.dates) {}

  void Head(std::string& out) override {
    out += dates_ != nullptr ? "pmt,date,interest,principal,balance"
                             : "pmt,interest,principal,balance";
    if (extras_) out += ",payment";
    if (precision_.named) out += ",precision";
    out += kCsvRecordEnd;
  }

  void Row(const BasicScheduleRow<Num>& row, std::string& out) override {
    bool first = true;
    for (const ScheduleField<Num>& field : ScheduleRowFields(row, extras_)) {
      ScheduleFieldDigits(field.picture, field.figure, shown_, digits_);
      if (!first) out += ',';
      out += digits_;
      if (first && dates_ != nullptr) {
        out += ',';
        out += DateText(dates_->Of(++rows_));
      }
      first = false;
    }
    if (precision_.named) {
      out += ',';
      out += PrecisionDigits(precision_.precision);
    }
    out += kCsvRecordEnd;
  }

  void Summary(const BasicExtraPaymentSummary<Num>&, std::string&) override {}

 private:
  bool extras_;
  PrecisionChoice precision_;
  const DueDates* dates_;
  int64_t rows_ = 0;
  std::string shown_, digits_;
};

}  // namespace

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> CsvScheduleWriter(const ScheduleSetting<Num>& setting) {
  return std::make_unique<CsvWriter<Num>>(setting);
}

template std::unique_ptr<ScheduleWriter<Real>> CsvScheduleWriter(const ScheduleSetting<Real>&);
template std::unique_ptr<ScheduleWriter<LongReal>> CsvScheduleWriter(
    const ScheduleSetting<LongReal>&);

}  // namespace debtrix
