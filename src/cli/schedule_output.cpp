#include "cli/schedule_output.h"

#include <array>
#include <string>

#include "cli/csv_writer.h"
#include "cli/figure_text.h"
#include "cli/json_writer.h"
#include "cli/mortgage_answers.h"
#include "core/schedule.h"
#include "core/schedule_lines.h"
#include "numfmt/picture_template.h"

namespace debtrix {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kNumberTemplate = "###";
constexpr std::string_view kMoneyTemplate = "$$,###,###.##";

// The digits of one field of a report line.
void FieldDigits(std::string_view picture, Real x, std::string& shown, std::string& digits) {
  shown.clear();
  const std::array<TemplateItem, 1> item{x};
  FormatWithTemplate(picture, item, shown);
  ShownDigits(shown, digits);
}

}  // namespace

bool WriteSchedule(const Calculation& calculation, CaseTexts texts, std::span<const bool> given,
                   OutputFormat format, HeldOutput& out) {
  MortgageCase mortgage = ReadMortgageAnswers(texts);
  ComputeMonthlyPayment(mortgage);
  ComputeTotalInterest(mortgage);
  ScheduleState state = StartSchedule(mortgage.rate_text, mortgage.principal,
                                      mortgage.payment_count, mortgage.monthly_payment);

  std::string& buffer = out.buffer();
  Result summary;
  summary.with_rows = false;
  if (format == OutputFormat::Text) {
    buffer += kCrLf;
    buffer += kScheduleHeading;
    buffer += kCrLf;
  } else if (format == OutputFormat::Csv) {
    buffer += "pmt,interest,principal,balance";
    buffer += kCsvRecordEnd;
  } else {
    AppendJsonHead(calculation, texts, given, buffer);
    PictureFigure(summary, "monthly_payment", "$$#,###,###.##", mortgage.monthly_payment);
    PictureFigure(summary, "total_interest", "$$,###,###.##", mortgage.total_interest);
    for (size_t i = 0; i < summary.figure_count; ++i) {
      AppendJsonFigure(buffer, summary.figures[i].name, summary.figures[i].digits);
    }
    buffer += ",\"rows\":[";
  }

  std::string line, shown, digits;
  ScheduleRow row;
  bool first = true;
  do {
    row = NextPayment(state);
    if (format == OutputFormat::Text) {
      FormatScheduleRow(row, line);
      buffer += line;
      buffer += kCrLf;
    } else {
      const std::array<std::pair<std::string_view, Real>, 4> fields{{
          {kNumberTemplate, row.payment_number},
          {kMoneyTemplate, row.interest},
          {kMoneyTemplate, row.principal_part},
          {kMoneyTemplate, row.balance},
      }};
      static constexpr std::array<std::string_view, 4> kNames{"pmt", "interest", "principal",
                                                              "balance"};
      if (format == OutputFormat::Json) buffer += first ? "{" : ",{";
      for (size_t i = 0; i < fields.size(); ++i) {
        FieldDigits(fields[i].first, fields[i].second, shown, digits);
        if (format == OutputFormat::Csv) {
          if (i > 0) buffer += ',';
          buffer += digits;
        } else {
          if (i > 0) buffer += ',';
          AppendJsonString(buffer, kNames[i]);
          buffer += ':';
          buffer += digits;
        }
      }
      buffer += format == OutputFormat::Csv ? kCsvRecordEnd : std::string_view("}");
    }
    first = false;
    if (!out.Spill()) return false;
  } while (MorePayments(state));

  const Real last_payment = LastPayment(row);
  if (format == OutputFormat::Text) {
    buffer += LastPaymentLine(last_payment);
    buffer += kCrLf;
  } else if (format == OutputFormat::Json) {
    buffer += ']';
    FieldDigits(kMoneyTemplate, last_payment, shown, digits);
    AppendJsonFigure(buffer, "last_payment", digits);
    buffer += "}\n";
  }
  return out.Spill();
}

}  // namespace debtrix
