// The schedule as one JSON object: the head of every result (with the plan's
// options among the inputs), the mortgage's payment and total interest, the
// rows as an array of objects, then the summary: the last payment, and with
// a plan its figures around it.
#include <string>
#include <string_view>

#include "cli/figure_text.h"
#include "cli/json_writer.h"
#include "cli/schedule_fields.h"
#include "cli/schedule_writer.h"

namespace debtrix {
namespace {

template <NumberType Num>
class JsonWriter final : public ScheduleWriter<Num> {
 public:
  explicit JsonWriter(const ScheduleSetting<Num>& setting) : setting_(setting) {}

  void Head(std::string& out) override {
    const ScheduleSetting<Num>& s = setting_;
    AppendJsonOpenInputs(s.calculation, s.texts, s.given, out, s.request.precision.precision);
    if (s.extras) AppendPlanInputs(out);
    if (s.request.start) {
      out += ",\"start\":";
      AppendJsonString(out, *s.request.start);
    }
    out += '}';
    Result summary;
    summary.with_rows = false;
    PictureFigure(summary, "monthly_payment", "$$#,###,###.##", s.mortgage.monthly_payment);
    PictureFigure(summary, "total_interest", "$$,###,###.##", s.mortgage.total_interest);
    for (size_t i = 0; i < summary.figure_count; ++i) {
      AppendJsonFigure(out, summary.figures[i].name, summary.figures[i].digits);
    }
    out += ",\"rows\":[";
  }

  void Row(const BasicScheduleRow<Num>& row, std::string& out) override {
    out += first_row_ ? "{" : ",{";
    first_row_ = false;
    bool first = true;
    for (const ScheduleField<Num>& field : ScheduleRowFields(row, setting_.extras)) {
      ScheduleFieldDigits(field.picture, field.figure, shown_, digits_);
      if (!first) out += ',';
      AppendJsonString(out, field.name);
      out += ':';
      out += digits_;
      if (first && setting_.dates != nullptr) {
        out += ",\"date\":\"";
        out += DateText(setting_.dates->Of(++rows_));
        out += '"';
      }
      first = false;
    }
    out += '}';
  }

  void Summary(const BasicExtraPaymentSummary<Num>& s, std::string& out) override {
    out += ']';
    if (setting_.extras) {
      AppendJsonFigure(out, "payments_made", std::to_string(s.payments_made));
      AppendAmount(out, "total_interest_paid", s.total_interest);
      AppendAmount(out, "interest_saved", s.interest_saved);
    }
    AppendAmount(out, "last_payment", s.last_payment);
    if (setting_.extras) AppendJsonFigure(out, "payments_saved", std::to_string(s.payments_saved));
    out += "}\n";
  }

 private:
  // ,"extra":"100","lump":["5k@12"], as given.
  void AppendPlanInputs(std::string& out) const {
    const ScheduleRequest& request = setting_.request;
    if (request.extra) {
      out += ',';
      AppendJsonString(out, "extra");
      out += ':';
      AppendJsonString(out, *request.extra);
    }
    if (!request.lumps.empty()) {
      out += ',';
      AppendJsonString(out, "lump");
      out += ":[";
      for (size_t i = 0; i < request.lumps.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, request.lumps[i]);
      }
      out += ']';
    }
  }

  void AppendAmount(std::string& out, std::string_view name, Num amount) {
    ScheduleFieldDigits(kScheduleMoneyTemplate, amount, shown_, digits_);
    AppendJsonFigure(out, name, digits_);
  }

  const ScheduleSetting<Num>& setting_;
  bool first_row_ = true;
  int64_t rows_ = 0;
  std::string shown_, digits_;
};

}  // namespace

template <NumberType Num>
std::unique_ptr<ScheduleWriter<Num>> JsonScheduleWriter(const ScheduleSetting<Num>& setting) {
  return std::make_unique<JsonWriter<Num>>(setting);
}

template std::unique_ptr<ScheduleWriter<Real>> JsonScheduleWriter(const ScheduleSetting<Real>&);
template std::unique_ptr<ScheduleWriter<LongReal>> JsonScheduleWriter(
    const ScheduleSetting<LongReal>&);

}  // namespace debtrix
