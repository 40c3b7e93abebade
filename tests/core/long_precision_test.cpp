// The calculations carried out at 56 bits: the same steps as the screens'
// 24-bit figures, never narrowed, held against a binary128 evaluation of the
// same closed formulas.
#include <gtest/gtest.h>

#include <string>

#include "core/final_payment.h"
#include "core/loan_analysis_case.h"
#include "core/loan_analysis_solve.h"
#include "core/loan_term.h"
#include "core/mortgage.h"
#include "core/regular_payment.h"
#include "core/remaining_balance.h"
#include "numfmt/number_type.h"
#include "numfmt/picture_template.h"

extern "C" __float128 powq(__float128, __float128);

namespace debtrix {
namespace {

using Quad = __float128;

// The page's money field without its leading blanks.
std::string Money(const TemplateItem& x) {
  const std::string field = FormatWithTemplate("$$##,###.##", {x});
  return field.substr(field.find_first_not_of(' '));
}

template <NumberType Num>
Num RegularPaymentOf(const char* years, const char* rate, const char* per_year,
                     const char* principal) {
  BasicRegularPaymentCase<Num> c;
  c.years = FigureOf<Num>(years);
  c.rate = FigureOf<Num>(rate);
  c.payments_a_year = FigureOf<Num>(per_year);
  c.principal = ShorthandFigure<Num>(principal);
  return RegularPayment(c);
}

// principal x q / (1 - (1 + q)^-m) with q = rate / (100 n), m = years x n.
Quad ClosedPayment(double years, double rate, double per_year, double principal) {
  const Quad q = Quad(rate) / (Quad(100) * Quad(per_year));
  const Quad m = Quad(years) * Quad(per_year);
  return Quad(principal) * q / (Quad(1) - powq(Quad(1) + q, -m));
}

TEST(LongPrecisionTest, RegularPaymentAgreesWithTheBanksCents) {
  struct Case {
    const char *years, *rate, *per_year, *principal;
    double y, r, k, p;
    const char* cents24;  // the screen's figure
    const char* cents56;
  };
  const Case cases[] = {
      {"30", "7.5", "12", "250000", 30, 7.5, 12, 250000, "$1,748.03", "$1,748.04"},
      {"30", "10", "12", "100000", 30, 10, 12, 100000, "$877.57", "$877.57"},
      {"15", "4.25", "26", "350k", 15, 4.25, 26, 350000, "$1,214.42", "$1,214.39"},
      {"5", "12", "4", "5,000", 5, 12, 4, 5000, "$336.08", "$336.08"},
  };
  for (const Case& c : cases) {
    const Real screen = RegularPaymentOf<Real>(c.years, c.rate, c.per_year, c.principal);
    const LongReal wide = RegularPaymentOf<LongReal>(c.years, c.rate, c.per_year, c.principal);
    EXPECT_EQ(Money(screen), c.cents24) << c.principal;
    EXPECT_EQ(Money(wide), c.cents56) << c.principal;
    const double closed = static_cast<double>(ClosedPayment(c.y, c.r, c.k, c.p));
    EXPECT_NEAR(wide.ToDouble(), closed, closed * 1e-14) << c.principal;
  }
}

TEST(LongPrecisionTest, EveryCalculationRunsAtFiftySixBits) {
  // The last payment: the period loop with cents rounding at 56 bits. A
  // 56-bit rounding of every step worked out in exact fractions gives the
  // same 881.51 (and 881.06 at 24 bits, the screen's); in decimal the
  // period interest of a balance whose cents are 3 mod 6 lies exactly on
  // a half cent, which 10 / 100 in binary moves to one side, so exact
  // decimal arithmetic would give 881.54.
  BasicFinalPaymentCase<LongReal> last;
  last.years = FigureOf<LongReal>("30");
  last.rate = FigureOf<LongReal>("10");
  last.payment = ShorthandFigure<LongReal>("877.57");
  last.payments_a_year = FigureOf<LongReal>("12");
  last.principal = ShorthandFigure<LongReal>("100000");
  EXPECT_EQ(Money(RunFinalPayment(last).final_payment), "$881.51");

  BasicRemainingBalanceCase<LongReal> balance;
  balance.payments_a_year = FigureOf<LongReal>("12");
  balance.rate = FigureOf<LongReal>("10");
  balance.payment = ShorthandFigure<LongReal>("877.57");
  balance.principal = ShorthandFigure<LongReal>("100000");
  balance.payments_this_year = FigureOf<LongReal>("4");
  balance.years = FigureOf<LongReal>("3");
  EXPECT_EQ(Money(RunRemainingBalance(balance).shown_balance), "$98,611.40");

  BasicLoanTermCase<LongReal> term;
  term.principal = ShorthandFigure<LongReal>("100000");
  term.payments_a_year = FigureOf<LongReal>("12");
  term.payment = ShorthandFigure<LongReal>("1028.61");
  term.rate = FigureOf<LongReal>("12");
  const auto run = RunLoanTerm(term);
  EXPECT_NEAR(run.payment_count.ToDouble(), 360.00887, 1e-5);

  auto mortgage = ReadMortgageCase<LongReal>("100000", "12", "30");
  ComputeMonthlyPayment(mortgage);
  ComputeTotalInterest(mortgage);
  const double closed = static_cast<double>(ClosedPayment(30, 12, 12, 100000));
  EXPECT_NEAR(mortgage.monthly_payment.ToDouble(), closed, closed * 1e-14);
  EXPECT_EQ(Money(mortgage.monthly_payment), "$1,028.61");
  EXPECT_EQ(Money(mortgage.total_interest), "$270,300.53");

  // The rate of the worked loan analysis, solved at 56 bits: the band is
  // reached at once and the rate text keeps 16 digits.
  BasicLoanAnalysisCase<LongReal> loan;
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Principal, "100000");
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Payment, "1000");
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::PaymentCount, "360");
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Rate, "");
  loan.missing = SelectMissingFactor(loan);
  ASSERT_EQ(loan.missing, MissingFactor::Rate);
  SolveMissingFactor(loan);
  EXPECT_EQ(loan.rate_text.substr(0, 9), " 11.62709");
  EXPECT_EQ(FormatWithTemplate("######,.##_ _%", {TextToNumber(loan.rate_text)}), "     11.63 %");
}

}  // namespace
}  // namespace debtrix
