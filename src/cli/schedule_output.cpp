#include "cli/schedule_output.h"

#include <array>
#include <string>

#include "cli/csv_writer.h"
#include "cli/figure_text.h"
#include "cli/json_writer.h"
#include "cli/mortgage_answers.h"
#include "cli/schedule_chart.h"
#include "core/extra_payments.h"
#include "core/schedule.h"
#include "core/schedule_lines.h"
#include "numfmt/picture_template.h"

namespace debtrix {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kNumberTemplate = "###";
constexpr std::string_view kMoneyTemplate = "$$,###,###.##";

// The summary's labels, as wide as the closing line's, so that the amounts
// line up under it.
constexpr std::string_view kPaymentsMadeLabel = "Payments made......";
constexpr std::string_view kTotalInterestLabel = "Total interest.....";
constexpr std::string_view kInterestSavedLabel = "Interest saved.....";
constexpr std::string_view kPaymentsSavedLabel = "Payments saved.....";
static_assert(kPaymentsMadeLabel.size() == kLastPaymentLabel.size());
static_assert(kTotalInterestLabel.size() == kLastPaymentLabel.size());
static_assert(kInterestSavedLabel.size() == kLastPaymentLabel.size());
static_assert(kPaymentsSavedLabel.size() == kLastPaymentLabel.size());

// The digits of one field of a report line.
template <NumberType Num>
void FieldDigits(std::string_view picture, Num x, std::string& shown, std::string& digits) {
  shown.clear();
  const std::array<TemplateItem, 1> item{x};
  FormatWithTemplate(picture, item, shown);
  ShownDigits(shown, digits);
}

[[noreturn]] void RefusePlan(std::string_view option, const PlanInputError& error) {
  std::string message = "--";
  message += option;
  message += " \"";
  message += error.Text();
  message += "\": ";
  message += error.what();
  throw UsageError{std::move(message)};
}

// An amount longer than the principal's question takes is refused as the
// principal would be.
void CheckLength(std::string_view option, std::string_view text, std::string_view amount) {
  if (amount.size() <= kMaxAnswerLength) return;
  throw UsageError{"--" + std::string(option) + " \"" + std::string(text) +
                   "\": longer than 255 characters"};
}

// The extra and the lumps as given, read as the principal is read.
template <NumberType Num>
BasicExtraPaymentPlan<Num> ReadPlan(const ScheduleRequest& request) {
  BasicExtraPaymentPlan<Num> plan;
  if (request.extra) {
    CheckLength("extra", *request.extra, *request.extra);
    try {
      plan.extra = ReadExtraAmount<Num>(*request.extra);
    } catch (const PlanInputError& error) {
      RefusePlan("extra", error);
    }
  }
  for (const std::string& text : request.lumps) {
    CheckLength("lump", text, std::string_view(text).substr(0, text.rfind('@')));
    try {
      plan.lumps.push_back(ReadLump<Num>(text));
    } catch (const PlanInputError& error) {
      RefusePlan("lump", error);
    }
  }
  return plan;
}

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
  if (field.size() < kMoneyTemplate.size())
    field.insert(0, kMoneyTemplate.size() - field.size(), ' ');
  AppendSummaryLine(out, label, field);
}

template <NumberType Num>
void AppendSummaryAmount(std::string& out, std::string_view label, Num amount) {
  std::string field;
  FormatScheduleAmount(amount, field);
  AppendSummaryLine(out, label, field);
}

template <NumberType Num>
void AppendJsonAmount(std::string& out, std::string_view name, Num amount, std::string& shown,
                      std::string& digits) {
  FieldDigits(kMoneyTemplate, amount, shown, digits);
  AppendJsonFigure(out, name, digits);
}

template <NumberType Num>
bool WriteScheduleAt(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                     OutputFormat format, HeldOutput& out, const ScheduleRequest& request) {
  const Precision precision = request.precision.precision;
  BasicMortgageCase<Num> mortgage = ReadMortgageAnswers<Num>(texts);
  const BasicExtraPaymentPlan<Num> plan = ReadPlan<Num>(request);
  ComputeMonthlyPayment(mortgage);
  ComputeTotalInterest(mortgage);
  const BasicScheduleState<Num> start = StartSchedule(
      mortgage.rate_text, mortgage.principal, mortgage.payment_count, mortgage.monthly_payment);
  for (size_t i = 0; i < plan.lumps.size(); ++i) {
    try {
      CheckLumpNumber(plan.lumps[i], mortgage.payment_count, request.lumps[i]);
    } catch (const PlanInputError& error) {
      RefusePlan("lump", error);
    }
  }
  // A plan that adds nothing leaves every byte as it is without one.
  const bool extras = HasExtras(plan);
  if (format == OutputFormat::Svg) return WriteScheduleChart(mortgage, start, plan, out);
  BasicExtraPaymentSchedule<Num> schedule(start, plan);

  std::string& buffer = out.buffer();
  std::string shown, digits;
  const std::string_view precision_cell = PrecisionDigits(precision);
  if (format == OutputFormat::Text) {
    buffer += kCrLf;
    buffer += kScheduleHeading;
    buffer += kCrLf;
  } else if (format == OutputFormat::Csv) {
    buffer += "pmt,interest,principal,balance";
    if (extras) buffer += ",payment";
    if (request.precision.named) buffer += ",precision";
    buffer += kCsvRecordEnd;
  } else {
    AppendJsonOpenInputs(calculation, texts, given, buffer, precision);
    if (extras) {
      if (request.extra) {
        buffer += ',';
        AppendJsonString(buffer, "extra");
        buffer += ':';
        AppendJsonString(buffer, *request.extra);
      }
      if (!request.lumps.empty()) {
        buffer += ',';
        AppendJsonString(buffer, "lump");
        buffer += ":[";
        for (size_t i = 0; i < request.lumps.size(); ++i) {
          if (i > 0) buffer += ',';
          AppendJsonString(buffer, request.lumps[i]);
        }
        buffer += ']';
      }
    }
    buffer += '}';
    Result summary;
    summary.with_rows = false;
    PictureFigure(summary, "monthly_payment", "$$#,###,###.##", mortgage.monthly_payment);
    PictureFigure(summary, "total_interest", "$$,###,###.##", mortgage.total_interest);
    for (size_t i = 0; i < summary.figure_count; ++i) {
      AppendJsonFigure(buffer, summary.figures[i].name, summary.figures[i].digits);
    }
    buffer += ",\"rows\":[";
  }

  static constexpr std::array<std::string_view, 5> kNames{"pmt", "interest", "principal", "balance",
                                                          "payment"};
  const size_t field_count = extras ? 5 : 4;
  std::string line;
  BasicScheduleRow<Num> row;
  bool first = true;
  while (schedule.Next(row)) {
    if (format == OutputFormat::Text) {
      FormatScheduleRow(row, line);
      buffer += line;
      buffer += kCrLf;
    } else {
      const std::array<std::pair<std::string_view, Num>, 5> fields{{
          {kNumberTemplate, row.payment_number},
          {kMoneyTemplate, row.interest},
          {kMoneyTemplate, row.principal_part},
          {kMoneyTemplate, row.balance},
          {kMoneyTemplate, extras ? RowPayment(row) : Num()},
      }};
      if (format == OutputFormat::Json) buffer += first ? "{" : ",{";
      for (size_t i = 0; i < field_count; ++i) {
        FieldDigits(fields[i].first, fields[i].second, shown, digits);
        if (i > 0) buffer += ',';
        if (format == OutputFormat::Json) {
          AppendJsonString(buffer, kNames[i]);
          buffer += ':';
        }
        buffer += digits;
      }
      if (format == OutputFormat::Csv) {
        if (request.precision.named) {
          buffer += ',';
          buffer += precision_cell;
        }
        buffer += kCsvRecordEnd;
      } else {
        buffer += '}';
      }
    }
    first = false;
    if (!out.Spill()) return false;
  }

  const BasicExtraPaymentSummary<Num> s = schedule.Summary();
  if (format == OutputFormat::Text) {
    if (extras) {
      AppendSummaryCount(buffer, kPaymentsMadeLabel, s.payments_made);
      AppendSummaryAmount(buffer, kTotalInterestLabel, s.total_interest);
      AppendSummaryAmount(buffer, kInterestSavedLabel, s.interest_saved);
    }
    buffer += LastPaymentLine(s.last_payment);
    buffer += kCrLf;
    if (extras) AppendSummaryCount(buffer, kPaymentsSavedLabel, s.payments_saved);
  } else if (format == OutputFormat::Json) {
    buffer += ']';
    if (extras) {
      AppendJsonFigure(buffer, "payments_made", std::to_string(s.payments_made));
      AppendJsonAmount(buffer, "total_interest_paid", s.total_interest, shown, digits);
      AppendJsonAmount(buffer, "interest_saved", s.interest_saved, shown, digits);
    }
    AppendJsonAmount(buffer, "last_payment", s.last_payment, shown, digits);
    if (extras) AppendJsonFigure(buffer, "payments_saved", std::to_string(s.payments_saved));
    buffer += "}\n";
  }
  return out.Spill();
}

}  // namespace

bool WriteSchedule(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                   OutputFormat format, HeldOutput& out, const ScheduleRequest& request) {
  if (request.precision.precision == Precision::Bits56) {
    return WriteScheduleAt<LongReal>(calculation, texts, given, format, out, request);
  }
  return WriteScheduleAt<Real>(calculation, texts, given, format, out, request);
}

}  // namespace debtrix
