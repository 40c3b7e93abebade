#include "numfmt/plain_figure.h"

#include "numfmt/decimal_form.h"

namespace debtrix {
namespace {

// Significant digits shown: 7 for a Real or a whole number, 16 for a
// LongReal (every 16-digit decimal survives a round trip through 56 bits).
constexpr int kShownDigits = 7;
constexpr int kLongShownDigits = 16;

std::string TextOf(const DecimalForm& exact, int shown_digits = kShownDigits) {
  const DecimalForm form = RoundSignificant(exact, shown_digits);
  const std::string& d = form.digits;
  const int length = static_cast<int>(d.size());
  const int before_point = length + form.exponent;

  std::string out(1, form.sign);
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
  return out;
}

}  // namespace

std::string PlainFigureText(Real x) {
  return TextOf(ToDecimalForm(x));
}
std::string PlainFigureText(int whole) {
  return TextOf(ToDecimalForm(whole));
}
std::string PlainFigureText(const LongReal& x) {
  return TextOf(ToDecimalForm(x), kLongShownDigits);
}

}  // namespace debtrix
