#include "numfmt/plain_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numfmt/decimal_form.h"
#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

Real R(double d) {
  return Real::FromDouble(d);
}

TEST(PlainFigureText, Figures) {
  struct Case {
    Real x;
    const char* want;
  };
  const Case cases[] = {
      {Real(0), " 0"},
      {Real(360), " 360"},
      {Real(-1), "-1"},
      {R(0.5), " .5"},
      {Real(100000), " 100000"},
      {Real(1234567), " 1234567"},
      {Real(12345678), " 1.234568E+07"},  // 8 digits before the point
      {Real(1) / Real(3), " .3333333"},
      {Real(2) / Real(3), " .6666667"},
      {R(0.0000001), " .0000001"},        // last digit at 10^-7: still fixed
      {R(0.000000015), " 1.5E-08"},       // last digit at 10^-9
      {R(0.00000012), " 1.2E-07"},        // before the point fits, the last digit does not
      {Real(16777217), " 1.677722E+07"},  // stored as 16777216
      {R(1e20), " 1E+20"},
      {R(-123.456), "-123.456"},
      {R(-0.000000015), "-1.5E-08"},
      {Real(1200), " 1200"},
      {R(99999999), " 1E+08"},        // stored as 10^8
      {R(999999.96875), " 1000000"},  // the 7-digit rounding carries into a new digit
      {R(0x1p-128), " 2.938736E-39"},
      {R(1.7e38), " 1.7E+38"},
      {R(599.55), " 599.55"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainFigureText(c.x), c.want) << c.x.ToDouble();
}

TEST(PlainFigureText, WholeNumbers) {
  struct Case {
    int whole;
    const char* want;
  };
  const Case cases[] = {
      {0, " 0"},
      {7, " 7"},
      {-32768, "-32768"},
      {32767, " 32767"},
      {12345678, " 1.234568E+07"},
      {-1000000, "-1000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainFigureText(c.whole), c.want) << c.whole;
}

// Reading a plain figure text back gives the figure to within its seven
// significant digits, and the text has the shape a bare figure needs.
TEST(PlainFigureText, ReadsBackWithinSevenDigits) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> power(-38.0, 38.0);
  for (int i = 0; i < 3000; ++i) {
    const double magnitude = std::pow(10.0, power(rng));
    const Real x = R(i % 2 ? -magnitude : magnitude);
    const std::string text = PlainFigureText(x);
    ASSERT_TRUE(text[0] == ' ' || text[0] == '-') << text;
    ASSERT_LE(text.size(), 13u) << text;
    const double back = Narrow(TextToNumber(text)).ToDouble();
    ASSERT_NEAR(back, x.ToDouble(), std::fabs(x.ToDouble()) * 5.7e-7) << text;
  }
}

// A LongReal keeps 16 significant digits, in the same shapes.
TEST(PlainFigureText, LongRealsKeepSixteenDigits) {
  struct Case {
    LongReal x;
    const char* want;
  };
  const LongReal third = LongReal::FromInt(1) / LongReal::FromInt(3);
  const Case cases[] = {
      {LongReal(), " 0"},
      {LongReal::FromInt(360), " 360"},
      {third, " .3333333333333333"},
      {-third, "-.3333333333333333"},
      {TextToNumber("11.627093"), " 11.627093"},
      {TextToNumber("1234567890123456"), " 1234567890123456"},
      {TextToNumber("12345678901234567"), " 1.234567890123457E+16"},
      {TextToNumber("1E17"), " 1E+17"},
      {TextToNumber(".0000000000000001"), " .0000000000000001"},
      {TextToNumber("1.5E-17"), " 1.5E-17"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainFigureText(c.x), c.want) << c.x.ToDouble();
}

}  // namespace
}  // namespace debtrix
