#include "numfmt/picture_template.h"

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "errors/errors.h"
#include "numfmt/decimal_form.h"
#include "numfmt/figure_digits.h"
#include "numfmt/general_paths.h"
#include "numfmt/real_decimal.h"
#include "numfmt/short_decimal_form.h"
#include "numfmt/text_buffer.h"

namespace debtrix {
namespace {

constexpr size_t kNoField = std::string_view::npos;
// How far a figure may outgrow its field before it is written in exponent form.
constexpr int kMostExcess = 4;

// The commas among a figure's `whole_digits` digits before the point.
int CommasIn(const TemplateField& field, int whole_digits) {
  return field.comma_grouping && whole_digits > 0 ? (whole_digits - 1) / 3 : 0;
}

// The positions a figure needs beyond the field's: its digits before the
// point, their commas, the floating dollar and a minus sign.
int ExcessOver(const TemplateField& field, int whole_digits, bool negative) {
  const int need = whole_digits + CommasIn(field, whole_digits) + (field.floating_dollar ? 1 : 0) +
                   (negative ? 1 : 0);
  return need - field.integer_positions;
}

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

// The figure code is written once for both decimal forms: the digits in a
// std::string (the general way) or in place.

// The digit of `form` at the place 10^place ('0' beyond its digits).
template <typename Form>
char DigitAt(const Form& form, int place) {
  const int index = static_cast<int>(form.digits.size()) - 1 - (place - form.exponent);
  if (index < 0 || index >= static_cast<int>(form.digits.size())) return '0';
  return form.digits[static_cast<size_t>(index)];
}

template <typename Form>
bool IsZeroForm(const Form& form) {
  return form.digits == "0";
}

template <typename Form>
int DigitsBeforePoint(const Form& form) {
  if (IsZeroForm(form)) return 0;
  const int places = static_cast<int>(form.digits.size()) + form.exponent;
  return places > 0 ? places : 0;
}

template <typename Form, typename Out>
void AppendDecimals(const TemplateField& field, const Form& form, int lowest_unit_place, Out& out) {
  if (!field.has_point) return;
  out.push_back('.');
  for (int place = lowest_unit_place - 1; place >= lowest_unit_place - field.decimal_places;
       --place)
    out.push_back(DigitAt(form, place));
}

// Too wide by more than kMostExcess: a sign position, the mantissa with as
// many digits before its point as the field leaves, and a power of ten.
template <typename Form, typename Out>
void AppendExponentForm(const TemplateField& field, const Form& exact, char power_letter,
                        Out& out) {
  int mantissa_digits = field.integer_positions - 1 - (field.floating_dollar ? 1 : 0);
  // A field too narrow for even one mantissa digit still shows one.
  if (mantissa_digits < 0) mantissa_digits = 0;
  if (mantissa_digits + field.decimal_places == 0) mantissa_digits = 1;

  const Form rounded = RoundSignificant(exact, mantissa_digits + field.decimal_places);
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

template <typename Form, typename Out>
void AppendFigure(const TemplateField& field, const Form& exact, char power_letter, Out& out) {
  const bool negative = exact.sign == '-';
  // Round at the last decimal place (the units without a point), halves away
  // from zero on the decimal digits.
  const int places = static_cast<int>(exact.digits.size()) + exact.exponent;
  const Form rounded = RoundSignificant(exact, places + field.decimal_places);

  const int whole_digits = DigitsBeforePoint(rounded);
  const int commas = CommasIn(field, whole_digits);
  const int excess = ExcessOver(field, whole_digits, negative);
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

// The digits AppendFigure's text would hold once the fill, "%", "$" and
// commas are dropped and a 0 put before a leading point: written straight
// to `out` (the exponent form, rare, through the digits filter).
template <typename Form>
void AppendFigureDigits(const TemplateField& field, const Form& exact, char power_letter,
                        std::string& out) {
  const bool negative = exact.sign == '-';
  const int places = static_cast<int>(exact.digits.size()) + exact.exponent;
  const Form rounded = RoundSignificant(exact, places + field.decimal_places);
  const int whole_digits = DigitsBeforePoint(rounded);
  const int excess = ExcessOver(field, whole_digits, negative);
  if (excess > kMostExcess) {
    DigitsBuffer<160> digits;
    AppendExponentForm(field, exact, power_letter, digits);
    out.append(digits.view());
    return;
  }
  // A sign, the whole digits, a point and the decimals.
  char text[160];
  size_t n = 0;
  if (negative) text[n++] = '-';
  for (int place = whole_digits - 1; place >= 0; --place) text[n++] = DigitAt(rounded, place);
  // The page's 0 before the point, or the one a leading point is given.
  const bool zero_before_point = whole_digits == 0 && excess < 0;
  if (whole_digits == 0 && (zero_before_point || field.has_point)) text[n++] = '0';
  if (field.has_point) {
    text[n++] = '.';
    for (int place = -1; place >= -field.decimal_places; --place) {
      text[n++] = DigitAt(rounded, place);
    }
  }
  out.append(text, n);
}

// x / 10^k and the remainder, for each k from 0 to 19: a division by a
// constant, which the compiler does by multiplying.
template <size_t K>
uint64_t DivideByTen(uint64_t x, uint64_t& rest) {
  rest = x % kPowersOfTen[K];
  return x / kPowersOfTen[K];
}
template <size_t... K>
constexpr std::array<uint64_t (*)(uint64_t, uint64_t&), sizeof...(K)> MakeDivisions(
    std::index_sequence<K...>) {
  return {&DivideByTen<K>...};
}
constexpr auto kDivisions = MakeDivisions(std::make_index_sequence<20>());

// The same for a figure of 1 or more whose digits fit the field, worked on
// its decimal number: the digits below the field's last decimal dropped,
// rounding up from a first dropped digit of 5 or more (halves away from
// zero, as RoundSignificant does), then the whole part and the decimals.
// False, with nothing written, for any other figure.
bool AppendCentsDigits(const TemplateField& field, const DecimalNumber& exact, std::string& out) {
  constexpr int kMostDigits = 19;
  const int decimals = field.decimal_places;
  if (exact.whole == 0 || decimals > 9) return false;
  const int digits =
      exact.whole >= kPowersOfTen[kMostDigits] ? kMostDigits + 1 : DecimalDigitCount(exact.whole);
  // At least 1, and within what 64 bits hold with the decimals.
  if (digits > kMostDigits || digits + exact.exponent < 1) return false;
  uint64_t kept = exact.whole;
  int kept_digits = digits;
  const int dropped = -(exact.exponent + decimals);
  if (dropped > 0) {
    uint64_t rest = 0;
    kept = kDivisions[static_cast<size_t>(dropped)](kept, rest);
    kept_digits -= dropped;
    if (rest >= kPowersOfTen[static_cast<size_t>(dropped)] / 2) {
      ++kept;
      if (kept == kPowersOfTen[static_cast<size_t>(kept_digits)]) ++kept_digits;
    }
  } else if (dropped < 0) {
    if (digits - dropped > kMostDigits) return false;
    kept *= kPowersOfTen[static_cast<size_t>(-dropped)];
    kept_digits -= dropped;
  }
  // The whole part holds at least one digit (the figure is 1 or more).
  const int whole_digits = kept_digits - decimals;
  if (ExcessOver(field, whole_digits, exact.negative) > kMostExcess) return false;
  char text[32];
  char* at = text + sizeof text;
  for (int d = 0; d < kept_digits; ++d) {
    if (d == decimals && field.has_point) *--at = '.';
    *--at = static_cast<char>('0' + kept % 10);
    kept /= 10;
  }
  if (exact.negative) *--at = '-';
  out.append(at, static_cast<size_t>(text + sizeof text - at));
  return true;
}

// AppendCentsDigits for a Real of 1 up to 2^24, straight from its bits: its
// decimal number, then the field's rounding on it (halves away from zero),
// so both roundings are the ones the decimal form and the field make. False,
// with nothing written, for any other figure.
bool AppendRealCentsDigits(const TemplateField& field, Real x, std::string& out) {
  constexpr int kMostDecimals = 8;
  const int decimals = field.decimal_places;
  SmallDecimal decimal;
  if (decimals > kMostDecimals || !SmallRealDecimal(x, decimal)) return false;
  // Kept to the field's decimals, halves up.
  const int dropped = decimal.k - decimals;
  const uint64_t kept = dropped >= 0 ? RoundToPowerOfTen(decimal.whole, dropped)
                                     : decimal.whole * kPowersOfTen[static_cast<size_t>(-dropped)];
  // The whole part, 1 up to 2^24, by a multiplication: kept is below 2^32
  // when digits were dropped, and otherwise the decimal number holds it.
  const uint64_t whole_part =
      decimals == 0  ? kept
      : dropped >= 0 ? DivideByPowerOfTen(static_cast<uint32_t>(kept), decimals)
                     : DivideByPowerOfTen(static_cast<uint32_t>(decimal.whole), decimal.k);
  const int whole_digits = DecimalDigitCount(whole_part);
  if (ExcessOver(field, whole_digits, decimal.negative) > kMostExcess) return false;
  char text[32];
  char* at = text + sizeof text;
  if (decimals > 0) {
    at = WriteDigitsBackwards(at, kept - whole_part * kPowersOfTen[static_cast<size_t>(decimals)],
                              decimals);
    *--at = '.';
  }
  at = WriteDigitsBackwards(at, whole_part, whole_digits);
  if (decimal.negative) *--at = '-';
  out.append(at, static_cast<size_t>(text + sizeof text - at));
  return true;
}

// A field of up to 64 positions writes at most 74 characters (a "%", the
// positions and their excess of up to 4, a sign, a dollar, a point, a power
// of ten): built in place, then appended at once.
void AppendShortFigure(const TemplateField& field, const ShortDecimalForm& exact, char power_letter,
                       std::string& out) {
  constexpr int kMostInPlace = 64;
  if (field.integer_positions + field.decimal_places > kMostInPlace) {
    AppendFigure(field, exact, power_letter, out);
    return;
  }
  TextBuffer<2 * kMostInPlace> text;
  AppendFigure(field, exact, power_letter, text);
  out.append(text.view());
}

// `Fast`: the figure's decimal form in place; otherwise its general form.
template <bool Fast>
void AppendItem(const TemplateField& field, const TemplateItem& item, std::string& out) {
  if (field.kind == TemplateField::Kind::Text) {
    const std::string* text = std::get_if<std::string>(&item);
    if (text == nullptr) Raise(ErrorNumber::IllegalFunctionCallError);
    out.append(*text);
    return;
  }
  if (const Real* figure = std::get_if<Real>(&item)) {
    if constexpr (Fast) {
      AppendShortFigure(field, ToShortDecimalForm(*figure), 'E', out);
    } else {
      AppendFigure(field, ToDecimalFormGeneral(*figure), 'E', out);
    }
  } else if (const LongReal* long_figure = std::get_if<LongReal>(&item)) {
    if constexpr (Fast) {
      AppendShortFigure(field, ToShortDecimalForm(*long_figure), 'D', out);
    } else {
      AppendFigure(field, ToDecimalFormGeneral(*long_figure), 'D', out);
    }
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

namespace {

// The templates read lately on this thread, so that a template written
// figure after figure is read once: a program uses only a handful.
const PictureTemplate& ReadTemplate(std::string_view text) {
  struct Entry {
    std::string text;
    PictureTemplate parsed;
  };
  constexpr size_t kEntries = 8;
  thread_local std::array<Entry, kEntries> entries;
  thread_local size_t used = 0;
  thread_local size_t last = 0;
  thread_local size_t next_replaced = 0;
  if (last < used && entries[last].text == text) return entries[last].parsed;
  for (size_t i = 0; i < used; ++i) {
    if (entries[i].text == text) {
      last = i;
      return entries[i].parsed;
    }
  }
  if (used < kEntries) {
    last = used++;
  } else {
    last = next_replaced;
    next_replaced = (next_replaced + 1) % kEntries;
  }
  entries[last].parsed = ParsePictureTemplate(text);
  entries[last].text = text;
  return entries[last].parsed;
}

}  // namespace

void FormatWithTemplate(std::string_view text, std::span<const TemplateItem> items,
                        std::string& out) {
  if (items.empty()) return;
  const PictureTemplate& parsed = ReadTemplate(text);
  const size_t fields = parsed.fields.size();
  if (fields == 0) Raise(ErrorNumber::IllegalFunctionCallError);
  // As the template is walked: the literal run before the first field, each
  // field with the run after it, and from the first field again once the
  // last one has taken an item.
  size_t pending = fields;  // the next field; `fields`: none is pending
  for (const TemplateItem& item : items) {
    if (pending == fields) {
      out.append(parsed.literals[0]);
      pending = 0;
    }
    AppendItem<true>(parsed.fields[pending], item, out);
    ++pending;
    out.append(parsed.literals[pending]);
  }
}

void FormatWithTemplateGeneral(std::string_view text, std::span<const TemplateItem> items,
                               std::string& out) {
  if (items.empty()) return;
  // Read afresh every time, and each figure through its decimal form in a
  // std::string: the way the fast path is checked against.
  const PictureTemplate parsed = ParsePictureTemplate(text);
  const size_t fields = parsed.fields.size();
  if (fields == 0) Raise(ErrorNumber::IllegalFunctionCallError);
  size_t pending = fields;
  for (const TemplateItem& item : items) {
    if (pending == fields) {
      out.append(parsed.literals[0]);
      pending = 0;
    }
    AppendItem<false>(parsed.fields[pending], item, out);
    ++pending;
    out.append(parsed.literals[pending]);
  }
}

namespace {

template <typename Number>
void AppendDigitsThrough(std::string_view text, const Number& x, char power_letter,
                         std::string& out) {
  const PictureTemplate& parsed = ReadTemplate(text);
  if (parsed.fields.empty() || parsed.fields[0].kind != TemplateField::Kind::Numeric) {
    Raise(ErrorNumber::IllegalFunctionCallError);
  }
  const TemplateField& field = parsed.fields[0];
  constexpr int kMostInPlace = 64;
  constexpr size_t kLongestLiterals = 32;
  if (field.integer_positions + field.decimal_places > kMostInPlace ||
      parsed.literals[0].size() + parsed.literals[1].size() > kLongestLiterals) {
    // Rare and wide: the shown text, then its digits.
    std::string shown;
    const std::array<TemplateItem, 1> item{x};
    FormatWithTemplate(text, item, shown);
    std::string digits;
    for (const char c : shown) {
      if (c == '$' || c == ',' || c == ' ' || c == '%') continue;
      if (c == '.' && (digits.empty() || digits == "-")) digits += '0';
      digits += c;
    }
    out += digits;
    return;
  }
  if (parsed.literals[0].empty() && parsed.literals[1].empty()) {
    if constexpr (std::is_same_v<Number, Real>) {
      if (AppendRealCentsDigits(field, x, out)) return;
    }
    if (AppendCentsDigits(field, ToDecimalNumber(x), out)) return;
    AppendFigureDigits(field, ToShortDecimalForm(x), power_letter, out);
    return;
  }
  DigitsBuffer<2 * kMostInPlace + kLongestLiterals> digits;
  digits.append(parsed.literals[0]);
  AppendFigure(field, ToShortDecimalForm(x), power_letter, digits);
  digits.append(parsed.literals[1]);
  out.append(digits.view());
}

}  // namespace

void AppendTemplateDigits(std::string_view text, Real x, std::string& out) {
  AppendDigitsThrough(text, x, 'E', out);
}

void AppendTemplateDigits(std::string_view text, const LongReal& x, std::string& out) {
  AppendDigitsThrough(text, x, 'D', out);
}

FigureTemplate::FigureTemplate(std::string_view text) : text_(text) {
  const PictureTemplate parsed = ParsePictureTemplate(text);
  if (parsed.fields.size() != 1) return;
  field_ = parsed.fields[0];
  bare_ = field_.kind == TemplateField::Kind::Numeric && parsed.literals[0].empty() &&
          parsed.literals[1].empty();
}

void AppendTemplateDigits(const FigureTemplate& picture, Real x, std::string& out) {
  if (picture.bare_ && AppendRealCentsDigits(picture.field_, x, out)) return;
  AppendTemplateDigits(picture.text_, x, out);
}

void AppendTemplateDigits(const FigureTemplate& picture, const LongReal& x, std::string& out) {
  if (picture.bare_ && AppendCentsDigits(picture.field_, ToDecimalNumber(x), out)) return;
  AppendTemplateDigits(picture.text_, x, out);
}

std::string FormatWithTemplate(std::string_view text, std::initializer_list<TemplateItem> items) {
  std::string out;
  FormatWithTemplate(text, std::span<const TemplateItem>(items.begin(), items.size()), out);
  return out;
}

}  // namespace debtrix
