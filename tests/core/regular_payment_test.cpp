#include "core/regular_payment.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

RegularPaymentCase MakeCase(const char* principal, const char* rate, const char* count,
                            const char* years) {
  RegularPaymentCase c;
  c.principal = TextToFigure(principal);
  c.rate = TextToFigure(rate);
  c.payments_a_year = TextToFigure(count);
  c.years = TextToFigure(years);
  return c;
}

struct WorkedExample {
  const char* principal;
  const char* rate;
  const char* count;
  const char* years;
  const char* plain;  // the payment to 7 digits, where it is known
  const char* shown;  // through "$$##,###.##"
};

TEST(RegularPaymentTest, WorkedExamplesToTheCent) {
  const WorkedExample examples[] = {
      {"100000", "10", "12", "30", " 877.5709", "    $877.57"},
      // Single precision steps give .03 where double precision gives .04.
      {"250000", "7.5", "12", "30", " 1748.033", "  $1,748.03"},
      {"10000", "12", "12", "1", nullptr, "    $888.49"},
      // Dividing the rate by 100 before the count would give 1 + q one bit
      // higher and $2,880.87.
      {"100000", "24.07", "12", "5", " 2880.858", "  $2,880.86"},
  };
  for (const WorkedExample& e : examples) {
    SCOPED_TRACE(e.principal);
    const Real payment = RegularPayment(MakeCase(e.principal, e.rate, e.count, e.years));
    if (e.plain != nullptr) {
      EXPECT_EQ(PlainFigureText(payment), e.plain);
    }
    EXPECT_EQ(FormatWithTemplate("$$##,###.##", {payment}), e.shown);
  }
}

// The payment in plain float steps, in the order the cents depend on; a
// whole number of payments is raised by repeated squaring from its lowest bit.
float FloatStepsPayment(float principal, float rate, float n, float years) {
  float q = rate / n;
  q = q / 100.0f;
  const float g = q + 1.0f;
  const float m = years * n;
  float power = 1.0f;
  float square = g;
  for (unsigned bits = static_cast<unsigned>(m); bits != 0; bits >>= 1) {
    if ((bits & 1) != 0) power = power * square;
    if (bits > 1) square = square * square;
  }
  float f = 1.0f / power;
  f = 1.0f - f;
  f = f * n;
  f = f * 100.0f;
  f = rate / f;
  return f * principal;
}

TEST(RegularPaymentTest, EveryStepRoundsInItsOwnOrder) {
  // Within the normal range a Real rounds as IEEE single does, so plain float
  // steps taken in the same order must agree to the last bit.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> principal(500, 2e6);
  std::uniform_real_distribution<double> rate(0.25, 30);
  const int counts[] = {1, 2, 4, 12, 26, 52};
  std::uniform_int_distribution<int> count_index(0, 5);
  std::uniform_int_distribution<int> years(1, 40);
  for (int i = 0; i < 2000; ++i) {
    RegularPaymentCase c;
    c.principal = Real::FromDouble(principal(random));
    c.rate = Real::FromDouble(rate(random));
    c.payments_a_year = Real(counts[count_index(random)]);
    c.years = Real(years(random));
    const float expected = FloatStepsPayment(
        static_cast<float>(c.principal.ToDouble()), static_cast<float>(c.rate.ToDouble()),
        static_cast<float>(c.payments_a_year.ToDouble()), static_cast<float>(c.years.ToDouble()));
    const Real payment = RegularPayment(c);
    ASSERT_EQ(payment.ToDouble(), static_cast<double>(expected))
        << PlainFigureText(c.principal) << " at" << PlainFigureText(c.rate) << ","
        << PlainFigureText(c.payments_a_year) << " a year," << PlainFigureText(c.years) << " years";
  }
}

TEST(RegularPaymentTest, FractionalNumberOfPaymentsStillGivesAPayment) {
  // 2.25 years at 2 a year: g is raised to the power 4.5, and the payment
  // falls between those of 4 and 5 payments (2754.90 and 2246.27 by the
  // annuity formula in double precision, which agrees to the cent).
  struct Case {
    const char* years;
    double payment;
  };
  const Case cases[] = {
      {"2", 2754.90185546875}, {"2.25", 2472.257568359375}, {"2.5", 2246.272216796875}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years);
    EXPECT_EQ(RegularPayment(MakeCase("10000", "8", "2", c.years)).ToDouble(), c.payment);
  }
}

TEST(RegularPaymentTest, ArithmeticErrors) {
  struct Case {
    const char* principal;
    const char* rate;
    const char* count;
    const char* years;
    ErrorNumber expected;
  };
  const Case cases[] = {
      // 1 - g^-m is 0: the rate divides by zero instead of giving principal / n.
      {"100000", "0", "12", "30", ErrorNumber::DivisionByZeroError},
      {"100000", "10", "12", "0", ErrorNumber::DivisionByZeroError},
      // So small that 1 + q is 1.
      {"100000", "1E-7", "12", "30", ErrorNumber::DivisionByZeroError},
      {"100000", "10", "0", "30", ErrorNumber::DivisionByZeroError},
      // g = 0 with m above 0: 1 / 0.
      {"100000", "-1200", "12", "30", ErrorNumber::DivisionByZeroError},
      // g negative, m fractional.
      {"100000", "-200", "1", "1.5", ErrorNumber::IllegalFunctionCallError},
      // g^m beyond the range.
      {"100000", "100", "1", "200", ErrorNumber::OverflowError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " " + c.count + " " + c.years);
    EXPECT_TRUE(Raises(c.expected,
                       [&] { RegularPayment(MakeCase(c.principal, c.rate, c.count, c.years)); }));
  }
}

}  // namespace
}  // namespace debtrix
