#include "core/loan_analysis_solve.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/plain_figure.h"
#include "numfmt/real_math.h"
#include "numfmt/text_to_number.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

// A case with its figures set as the question page would set them; the
// annual per cent becomes the monthly rate through the same division.
LoanAnalysisCase Loan(MissingFactor missing, double principal, double payment, double count,
                      double annual_rate) {
  LoanAnalysisCase loan;
  loan.principal = Real::FromDouble(principal);
  loan.payment = Real::FromDouble(payment);
  loan.payment_count = Real::FromDouble(count);
  loan.monthly_rate = MonthlyRate(Real::FromDouble(annual_rate));
  loan.missing = missing;
  return loan;
}

std::string Money(Real figure) {
  return FormatWithTemplate("$$######,.##", {figure});
}

std::optional<ErrorNumber> SolveError(LoanAnalysisCase loan) {
  return testing::RaisedBy([&] { SolveMissingFactor(loan); });
}

TEST(LoanAnalysisSolveTest, WorkedExamples) {
  struct Row {
    const char* name;
    LoanAnalysisCase loan;
    double solved;  // the solved figure, to a tolerance
    double tolerance;
    const char* principal;
    const char* payment;
    const char* total_paid;
    const char* total_interest;
  };
  const Row rows[] = {
      {"payment", Loan(MissingFactor::Payment, 100000, 0, 360, 12), 1028.6127, 0.00005,
       " $100,000.00", "   $1,028.61", " $370,300.56", " $270,300.56"},
      {"principal", Loan(MissingFactor::Principal, 0, 1000, 360, 12), 97218.33, 0.005,
       "  $97,218.33", "   $1,000.00", " $360,000.00", " $262,781.69"},
      {"count", Loan(MissingFactor::PaymentCount, 100000, 1028.61, 0, 12), 360.009, 0.0005,
       " $100,000.00", "   $1,028.61", " $370,309.16", " $270,309.16"},
      {"rate", Loan(MissingFactor::Rate, 100000, 1000, 360, 0), 11.62709 / 1200, 1e-8,
       " $100,000.00", "   $1,000.00", " $360,000.00", " $260,000.00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoanAnalysisCase loan = row.loan;
    SolveMissingFactor(loan);
    const Real solved = row.loan.missing == MissingFactor::Payment     ? loan.payment
                        : row.loan.missing == MissingFactor::Principal ? loan.principal
                        : row.loan.missing == MissingFactor::Rate      ? loan.monthly_rate
                                                                       : loan.payment_count;
    EXPECT_NEAR(solved.ToDouble(), row.solved, row.tolerance);
    EXPECT_EQ(Money(loan.principal), row.principal);
    EXPECT_EQ(Money(loan.payment), row.payment);
    EXPECT_EQ(Money(TotalPaid(loan)), row.total_paid);
    EXPECT_EQ(Money(TotalInterest(loan)), row.total_interest);
  }
}

TEST(LoanAnalysisSolveTest, TotalsUseTheUnroundedPayment) {
  const LoanAnalysisCase loan = Loan(MissingFactor::Payment, 100000, 0, 360, 12);
  const Real payment = SolvePayment(loan);
  EXPECT_EQ(Money(Real(360) * payment), " $370,300.56");
  EXPECT_NE(Money(Real(360) * Real::FromDouble(1028.61)), " $370,300.56");
}

TEST(LoanAnalysisSolveTest, SolvedCountStaysFractionalAndShowsRounded) {
  LoanAnalysisCase loan = Loan(MissingFactor::PaymentCount, 100000, 1028.61, 0, 12);
  SolveMissingFactor(loan);
  EXPECT_GT(loan.payment_count, Real(360));
  EXPECT_EQ(RoundToWhole(loan.payment_count), 360);
}

TEST(LoanAnalysisSolveTest, RateTakesFourNewtonStepsAndBecomesItsPlainFigureText) {
  LoanAnalysisCase loan = Loan(MissingFactor::Rate, 100000, 1000, 360, 0);
  loan.rate_text.clear();
  EXPECT_EQ(SolveRate(loan).newton_steps, 4);

  SolveMissingFactor(loan);
  EXPECT_EQ(loan.rate_text, " 11.62709");
  EXPECT_EQ(loan.rate_text, PlainFigureText(AnnualRate(loan.monthly_rate)));
  // The rate line rounds the text's seven digits, not the binary rate.
  EXPECT_EQ(FormatWithTemplate("######,.##_ _%", {TextToNumber(loan.rate_text)}), "     11.63 %");
  // Given and solved figures other than the rate are left alone.
  EXPECT_EQ(loan.principal, Real(100000));
  EXPECT_EQ(loan.payment, Real(1000));
  EXPECT_EQ(loan.payment_count, Real(360));
}

TEST(LoanAnalysisSolveTest, AcceptedRateImpliesThePrincipalWithinTheBand) {
  struct Row {
    double principal, payment, count;
  };
  const Row rows[] = {{100000, 1000, 360}, {5000, 450, 12}, {250000, 1800, 240}, {1000, 600, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.principal);
    const LoanAnalysisCase loan =
        Loan(MissingFactor::Rate, row.principal, row.payment, row.count, 0);
    const RateSolution solution = SolveRate(loan);
    EXPECT_LT(solution.newton_steps, 50);
    const Real i = solution.monthly_rate;
    const Real implied = ((Real(1) - Power(Real(1) + i, -loan.payment_count)) * loan.payment) / i;
    EXPECT_LE(implied, loan.principal * Real::FromDouble(1.0 + 0x1p-20));
    EXPECT_GE(implied, loan.principal * Real::FromDouble(1.0 - 15 * 0x1p-24));
  }
}

TEST(LoanAnalysisSolveTest, NothingChangesWhenAllFourAreGiven) {
  LoanAnalysisCase loan = Loan(MissingFactor::None, 100000, 1000, 360, 0);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Rate, "1");
  SolveMissingFactor(loan);
  EXPECT_EQ(loan.principal, Real(100000));
  EXPECT_EQ(loan.payment, Real(1000));
  EXPECT_EQ(loan.payment_count, Real(360));
  EXPECT_EQ(loan.monthly_rate, MonthlyRate(Real(1)));
  EXPECT_EQ(loan.rate_text, "1");
}

// Payments that exceed the principal by very little in all leave a rate so
// small that the trial principal is mostly rounding noise: the iteration
// wanders, and may or may not land in the band.
TEST(LoanAnalysisSolveTest, WanderingRateIsAcceptedWithinTheStepLimitOrRefused) {
  const RateSolution slow = SolveRate(Loan(MissingFactor::Rate, 1000, 100.001, 10, 0));
  EXPECT_EQ(slow.newton_steps, 916);
  EXPECT_LT(slow.newton_steps, kMaxNewtonSteps);

  EXPECT_EQ(SolveError(Loan(MissingFactor::Rate, 1000, 100.01, 10, 0)),
            ErrorNumber::InconsistentDataError);
}

TEST(LoanAnalysisSolveTest, ArithmeticFailuresRaiseTheirErrors) {
  struct Row {
    const char* name;
    LoanAnalysisCase loan;
    ErrorNumber error;
  };
  constexpr auto kZero = ErrorNumber::DivisionByZeroError;
  constexpr auto kIllegal = ErrorNumber::IllegalFunctionCallError;
  constexpr auto kOverflow = ErrorNumber::OverflowError;
  const Row rows[] = {
      {"payment, rate 0", Loan(MissingFactor::Payment, 1000, 0, 12, 0), kZero},
      {"payment, count 0", Loan(MissingFactor::Payment, 1000, 0, 0, 12), kZero},
      {"principal, rate 0", Loan(MissingFactor::Principal, 0, 100, 12, 0), kZero},
      {"count, rate 0", Loan(MissingFactor::PaymentCount, 1000, 100, 0, 0), kZero},
      {"count, payment 0", Loan(MissingFactor::PaymentCount, 1000, 0, 0, 12), kZero},
      {"count, payment equal to the interest", Loan(MissingFactor::PaymentCount, 1000, 10, 0, 12),
       kZero},
      {"count, payment below the interest", Loan(MissingFactor::PaymentCount, 1000, 5, 0, 12),
       kIllegal},
      {"count, monthly rate -1", Loan(MissingFactor::PaymentCount, 1000, 100, 0, -1200), kIllegal},
      {"rate, start value 0", Loan(MissingFactor::Rate, 12000, 1000, 12, 0), kZero},
      {"payment, 1 + i negative, count not whole",
       Loan(MissingFactor::Payment, 1000, 0, 12.5, -2400), kIllegal},
      // With a negative principal every step raises the rate until it overflows.
      {"rate, negative principal", Loan(MissingFactor::Rate, -1000, 100, 12, 0), kOverflow},
      {"principal, (1 + i)^N too large", Loan(MissingFactor::Principal, 0, 100, 1e6, 12),
       kOverflow},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SolveError(row.loan), row.error);
  }
}

}  // namespace
}  // namespace debtrix
