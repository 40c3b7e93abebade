#include "cli/bank_report.h"

namespace debtrix {

std::string GroupedCents(Cents amount) {
  std::string plain = CentsText(amount);
  const size_t point = plain.find('.');
  const size_t first = plain[0] == '-' ? 1 : 0;
  for (size_t at = point; at > first + 3; at -= 3) plain.insert(at - 3, 1, ',');
  return plain;
}

namespace {

std::string_view Record(Result& result, std::string_view name, std::string shown,
                        std::string digits) {
  Figure& figure = result.AddFigure(name);
  figure.shown = std::move(shown);
  figure.digits = std::move(digits);
  return figure.shown;
}

}  // namespace

std::string_view BankMoney(Result& result, std::string_view name, Cents amount) {
  if (!result.with_rows) return Record(result, name, {}, CentsText(amount));
  return Record(result, name, GroupedCents(amount), CentsText(amount));
}

std::string_view BankCount(Result& result, std::string_view name, int64_t count) {
  std::string digits = std::to_string(count);
  return Record(result, name, digits, digits);
}

std::string_view BankDecimal(Result& result, std::string_view name, Decimal figure, int places) {
  std::string digits = DecimalText(figure, places);
  return Record(result, name, digits, digits);
}

std::string ReportLine(std::string_view label, std::string_view value) {
  std::string line(label);
  const size_t used = label.size() + value.size() + 1;
  line.append(used < kReportWidth ? kReportWidth - used + 1 : 1, ' ');
  line += value;
  return line;
}

void AddReportTitle(Result& result, std::string_view title) {
  result.AddRow(title);
  AddReportRule(result);
}

void AddReportRule(Result& result) {
  result.AddRow(kReportRule);
}

void AddReportLine(Result& result, std::string_view label, std::string_view value) {
  if (!result.with_rows) return;
  result.rows.push_back(ReportLine(label, value));
}

}  // namespace debtrix
