#include "numfmt/plain_figure.h"

#include "numfmt/decimal_form.h"
#include "numfmt/general_paths.h"
#include "numfmt/short_decimal_form.h"
#include "numfmt/text_buffer.h"

namespace debtrix {
namespace {

// Significant digits shown: 7 for a Real or a whole number, 16 for a
// LongReal (every 16-digit decimal survives a round trip through 56 bits).
constexpr int kShownDigits = 7;
constexpr int kLongShownDigits = 16;

// Written once for both forms: the digits in a std::string (the general
// way) or in place.
template <typename Form>
std::string TextOf(const Form& exact, int shown_digits = kShownDigits) {
  const Form form = RoundSignificant(exact, shown_digits);
  const auto& d = form.digits;
  const int length = static_cast<int>(d.size());
  const int before_point = length + form.exponent;

  // At most a sign, 16 digits and 16 zeros, or a sign, 16 digits, a point
  // and a power of ten.
  TextBuffer<64> out;
  out.push_back(form.sign);
  if (form.exponent < -shown_digits || before_point > shown_digits) {
    out.push_back(d[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(d, 1);
    }
    out.push_back('E');
    AppendPowerOfTen(out, before_point - 1);
  } else if (before_point <= 0) {
    out.push_back('.');
    out.append(static_cast<size_t>(-before_point), '0');
    out.append(d);
  } else if (before_point >= length) {
    out.append(d);
    out.append(static_cast<size_t>(before_point - length), '0');
  } else {
    out.append(d, 0, static_cast<size_t>(before_point));
    out.push_back('.');
    out.append(d, static_cast<size_t>(before_point));
  }
  return std::string(out.view());
}

}  // namespace

std::string PlainFigureText(Real x) {
  return TextOf(ToShortDecimalForm(x));
}
std::string PlainFigureText(int whole) {
  return TextOf(ToShortDecimalForm(whole));
}
std::string PlainFigureText(const LongReal& x) {
  return TextOf(ToShortDecimalForm(x), kLongShownDigits);
}

std::string PlainFigureTextGeneral(Real x) {
  return TextOf(ToDecimalFormGeneral(x));
}
std::string PlainFigureTextGeneral(int whole) {
  return TextOf(ToDecimalForm(whole));
}
std::string PlainFigureTextGeneral(const LongReal& x) {
  return TextOf(ToDecimalFormGeneral(x), kLongShownDigits);
}

}  // namespace debtrix
