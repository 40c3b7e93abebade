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

// The digits of a whole number, at most 19, written from the back.
struct WholeDigits {
  char text[20];
  char* first = text + sizeof text;

  explicit WholeDigits(uint64_t n) {
    do {
      *--first = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
  }
  std::string_view View() const { return {first, static_cast<size_t>(text + sizeof text - first)}; }
};

// The plain text of an amount (CentsText's), added to out: the cents split
// off and written as two digits, the whole part in front.
void AppendCents(std::string& out, Cents amount) {
  const bool negative = amount < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  if (negative) out += '-';
  out += WholeDigits(magnitude / 100).View();
  const unsigned cents = static_cast<unsigned>(magnitude % 100);
  const char tail[3] = {'.', static_cast<char>('0' + cents / 10),
                        static_cast<char>('0' + cents % 10)};
  out.append(tail, 3);
}

}  // namespace

std::string_view BankMoney(Result& result, std::string_view name, Cents amount) {
  Figure& figure = result.AddFigure(name);
  AppendCents(figure.digits, amount);
  if (result.with_rows) figure.shown = GroupedCents(amount);
  return figure.shown;
}

std::string_view BankCount(Result& result, std::string_view name, int64_t count) {
  Figure& figure = result.AddFigure(name);
  if (count < 0) figure.digits += '-';
  figure.digits +=
      WholeDigits(count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count))
          .View();
  figure.shown = figure.digits;
  return figure.shown;
}

std::string_view BankDecimal(Result& result, std::string_view name, Decimal figure, int places) {
  Figure& slot = result.AddFigure(name);
  slot.digits = DecimalText(figure, places);
  slot.shown = slot.digits;
  return slot.shown;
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
