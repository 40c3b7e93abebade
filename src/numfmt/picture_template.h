// Picture templates: fixed-width money and count fields.
//
// "#" a digit position; "$$" at a field's start a floating dollar (two
// positions); "," before the point comma grouping (one position); "." then
// "#" the decimals; "_x" writes x unchanged; "&" a text field; anything else
// is written unchanged. Fields are right-aligned, halves round away from zero
// on the decimal digits, and a figure too wide is written whole after "%".
//
//   "$$######,.##"  100000     -> " $100,000.00"
//   "$$######,.##"  -0.001     -> "      -$0.00"
//   "$$######,.##"  1234567.875 -> "%$1,234,567.88"
//   "$$######,.##"  1080000000 -> "% $1080000.00E+03"
//   "######,.##_ _%" 8.25L     -> "      8.25 %"
//   "###"  2.5 -> "  3"        "###" 1000 -> "%1000"   "###" 12345678 -> "% 12E+06"
//   "##.#" 9.96 -> "10.0"      "##.#" 100 -> "%100.0"
//   "$$,###,###.##" {1.5, 22.25, 333.125}
//                              -> "        $1.50       $22.25      $333.13"
//   "&" {"$", "12,500"}        -> "$12,500"
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "numfmt/long_real.h"
#include "numfmt/real.h"

namespace debtrix {

// One item written through a template: a figure or a text.
using TemplateItem = std::variant<Real, LongReal, std::string>;

// A template read into parts: literal runs and fields.
struct TemplateField {
  enum class Kind { Numeric, Text } kind = Kind::Numeric;
  int integer_positions = 0;  // P
  int decimal_places = 0;     // D
  bool has_point = false;
  bool floating_dollar = false;
  bool comma_grouping = false;
};
struct PictureTemplate {
  // literals[k] is written before fields[k]; literals.back() after the last field.
  std::vector<std::string> literals;
  std::vector<TemplateField> fields;
};

// The template read into its parts, as FormatWithTemplate writes them.
PictureTemplate ParsePictureTemplate(std::string_view text);

// Appends the items written through the template to `out`. A template without
// any field raises IllegalFunctionCallError. Figures go to numeric fields and
// texts to text fields only; a mismatch raises IllegalFunctionCallError.
void FormatWithTemplate(std::string_view text, std::span<const TemplateItem> items,
                        std::string& out);
std::string FormatWithTemplate(std::string_view text, std::initializer_list<TemplateItem> items);

// The digits of one figure written through the template, as a JSON number,
// appended to `out` with no shown text in between: the fill, "$", commas
// and "%" left out, a 0 before a leading point (the template's literals
// around its first field kept likewise).
//   "$$##,###.##" 877.5709 -> "877.57"   "##.#" 0.25 -> "0.3"   "###" 1000 -> "1000"
void AppendTemplateDigits(std::string_view text, Real x, std::string& out);
void AppendTemplateDigits(std::string_view text, const LongReal& x, std::string& out);

// A template read once where it is written, for a figure written by the
// million: the same digits as AppendTemplateDigits on its text, without the
// template looked up for each. The text outlives it.
//   static const FigureTemplate money("$$##,###.##");
//   AppendTemplateDigits(money, Real nearest 877.5709, out) -> "877.57"
class FigureTemplate {
 public:
  explicit FigureTemplate(std::string_view text);
  std::string_view text() const { return text_; }

 private:
  friend void AppendTemplateDigits(const FigureTemplate& picture, Real x, std::string& out);
  friend void AppendTemplateDigits(const FigureTemplate& picture, const LongReal& x,
                                   std::string& out);
  std::string_view text_;
  TemplateField field_;
  bool bare_ = false;  // one numeric field with nothing around it
};
void AppendTemplateDigits(const FigureTemplate& picture, Real x, std::string& out);
void AppendTemplateDigits(const FigureTemplate& picture, const LongReal& x, std::string& out);

}  // namespace debtrix
