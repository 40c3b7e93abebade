#include "numfmt/picture_template.h"

#include "errors/errors.h"
#include "numfmt/decimal_form.h"

namespace debtrix {
namespace {

constexpr size_t kNoField = std::string_view::npos;
// How far a figure may outgrow its field before it is written in exponent form.
constexpr int kMostExcess = 4;

bool IsNumericStart(std::string_view text, size_t at) {
  const char c = text[at];
  const char next = at + 1 < text.size() ? text[at + 1] : '\0';
  return c == '#' || (c == '$' && next == '$') || (c == '.' && next == '#');
}

// Reads the numeric field that starts at `at`; returns the position after it.
size_t ReadNumericField(std::string_view text, size_t at, TemplateField& field) {
  field = TemplateField{};
  field.kind = TemplateField::Kind::Numeric;
  if (text[at] == '$') {
    field.floating_dollar = true;
    field.integer_positions = 2;
    at += 2;
  }
  for (; at < text.size() && (text[at] == '#' || text[at] == ','); ++at) {
    ++field.integer_positions;
    if (text[at] == ',') field.comma_grouping = true;
  }
  if (at + 1 < text.size() && text[at] == '.' && text[at + 1] == '#') {
    field.has_point = true;
    for (++at; at < text.size() && text[at] == '#'; ++at) ++field.decimal_places;
  }
  return at;
}

// Appends the literal characters from `at` up to the next field to `literal`,
// reads that field, and returns the position after it; kNoField when the
// template ends first.
size_t ScanToField(std::string_view text, size_t at, std::string& literal, TemplateField& field) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == '_') {
      // "_" writes the next character unchanged; a "_" at the very end stands for itself.
      const char shown = at + 1 < text.size() ? text[at + 1] : '_';
      literal.push_back(shown);
      at += 2;
    } else if (c == '&') {
      field = TemplateField{};
      field.kind = TemplateField::Kind::Text;
      return at + 1;
    } else if (IsNumericStart(text, at)) {
      return ReadNumericField(text, at, field);
    } else {
      literal.push_back(c);
      ++at;
    }
  }
  return kNoField;
}

// The digit of `form` at the place 10^place ('0' beyond its digits).
char DigitAt(const DecimalForm& form, int place) {
  const int index = static_cast<int>(form.digits.size()) - 1 - (place - form.exponent);
  if (index < 0 || index >= static_cast<int>(form.digits.size())) return '0';
  return form.digits[static_cast<size_t>(index)];
}

bool IsZeroForm(const DecimalForm& form) {
  return form.digits == "0";
}

int DigitsBeforePoint(const DecimalForm& form) {
  if (IsZeroForm(form)) return 0;
  const int places = static_cast<int>(form.digits.size()) + form.exponent;
  return places > 0 ? places : 0;
}

void AppendDecimals(const TemplateField& field, const DecimalForm& form, int lowest_unit_place,
                    std::string& out) {
  if (!field.has_point) return;
  out.push_back('.');
  for (int place = lowest_unit_place - 1; place >= lowest_unit_place - field.decimal_places;
       --place)
    out.push_back(DigitAt(form, place));
}

// Too wide by more than kMostExcess: a sign position, the mantissa with as
// many digits before its point as the field leaves, and a power of ten.
void AppendExponentForm(const TemplateField& field, const DecimalForm& exact, char power_letter,
                        std::string& out) {
  int mantissa_digits = field.integer_positions - 1 - (field.floating_dollar ? 1 : 0);
  // A field too narrow for even one mantissa digit still shows one.
  if (mantissa_digits < 0) mantissa_digits = 0;
  if (mantissa_digits + field.decimal_places == 0) mantissa_digits = 1;

  const DecimalForm rounded = RoundSignificant(exact, mantissa_digits + field.decimal_places);
  const int power = DigitsBeforePoint(rounded) - mantissa_digits;
  out.push_back('%');
  out.push_back(exact.sign == '-' ? '-' : ' ');
  if (field.floating_dollar) out.push_back('$');
  for (int place = power + mantissa_digits - 1; place >= power; --place)
    out.push_back(DigitAt(rounded, place));
  AppendDecimals(field, rounded, power, out);
  out.push_back(power_letter);
  AppendPowerOfTen(out, power);
}

void AppendFigure(const TemplateField& field, const DecimalForm& exact, char power_letter,
                  std::string& out) {
  const bool negative = exact.sign == '-';
  // Round at the last decimal place (the units without a point), halves away
  // from zero on the decimal digits.
  const int places = static_cast<int>(exact.digits.size()) + exact.exponent;
  const DecimalForm rounded = RoundSignificant(exact, places + field.decimal_places);

  const int whole_digits = DigitsBeforePoint(rounded);
  const int commas = field.comma_grouping && whole_digits > 0 ? (whole_digits - 1) / 3 : 0;
  const int need = whole_digits + commas + (field.floating_dollar ? 1 : 0) + (negative ? 1 : 0);
  const int excess = need - field.integer_positions;
  if (excess > kMostExcess) {
    AppendExponentForm(field, exact, power_letter, out);
    return;
  }

  bool zero_before_point = false;
  if (excess <= 0) {
    int fill = -excess;
    if (whole_digits == 0 && fill >= 1) {
      zero_before_point = true;
      --fill;
    }
    out.append(static_cast<size_t>(fill), ' ');
  } else {
    out.push_back('%');
  }
  if (negative) out.push_back('-');
  if (field.floating_dollar) out.push_back('$');
  for (int place = whole_digits - 1; place >= 0; --place) {
    out.push_back(DigitAt(rounded, place));
    if (commas > 0 && place > 0 && place % 3 == 0) out.push_back(',');
  }
  if (zero_before_point) out.push_back('0');
  AppendDecimals(field, rounded, 0, out);
}

void AppendItem(const TemplateField& field, const TemplateItem& item, std::string& out) {
  if (field.kind == TemplateField::Kind::Text) {
    const std::string* text = std::get_if<std::string>(&item);
    if (text == nullptr) Raise(ErrorNumber::IllegalFunctionCallError);
    out.append(*text);
    return;
  }
  if (const Real* figure = std::get_if<Real>(&item)) {
    AppendFigure(field, ToDecimalForm(*figure), 'E', out);
  } else if (const LongReal* long_figure = std::get_if<LongReal>(&item)) {
    AppendFigure(field, ToDecimalForm(*long_figure), 'D', out);
  } else {
    Raise(ErrorNumber::IllegalFunctionCallError);
  }
}

}  // namespace

PictureTemplate ParsePictureTemplate(std::string_view text) {
  PictureTemplate parsed;
  size_t at = 0;
  for (;;) {
    std::string& literal = parsed.literals.emplace_back();
    TemplateField field;
    at = ScanToField(text, at, literal, field);
    if (at == kNoField) break;
    parsed.fields.push_back(field);
  }
  return parsed;
}

// Each item takes the next field, the template starting again after its
// last one; every literal is written as the items reach it.
void FormatWithTemplate(std::string_view text, std::span<const TemplateItem> items,
                        std::string& out) {
  if (items.empty()) return;
  const PictureTemplate parsed = ParsePictureTemplate(text);
  if (parsed.fields.empty()) Raise(ErrorNumber::IllegalFunctionCallError);
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t k = i % parsed.fields.size();
    if (k == 0) out.append(parsed.literals[0]);
    AppendItem(parsed.fields[k], items[i], out);
    out.append(parsed.literals[k + 1]);
  }
}

std::string FormatWithTemplate(std::string_view text, std::initializer_list<TemplateItem> items) {
  std::string out;
  FormatWithTemplate(text, std::span<const TemplateItem>(items.begin(), items.size()), out);
  return out;
}

}  // namespace debtrix
