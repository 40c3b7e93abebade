#include "core/loan_analysis_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// A case as typed on the question page, the rate left out.
LoanAnalysisCase TypedRateMissing(const char* principal, const char* payment, const char* count) {
  LoanAnalysisCase loan;
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Principal, principal);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Payment, payment);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::PaymentCount, count);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Rate, "");
  loan.missing = SelectMissingFactor(loan);
  return loan;
}

std::string RateLine(const LoanAnalysisCase& loan) {
  return FormatWithTemplate("######,.##_ _%", {TextToNumber(loan.rate_text)});
}

ErrorNumber RaisedBy(LoanAnalysisCase loan) {
  try {
    SolveMissingFactor(loan);
  } catch (const RaisedError& error) {
    return error.number;
  }
  ADD_FAILURE() << "no error raised";
  return ErrorNumber::DataEntryError;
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

// Real's rounding moves the trial principal in steps wider than the band, so
// these iterations never land in it and go round a few rates instead; the
// trial that missed the principal by the least is taken.
TEST(LoanAnalysisSolveTest, RateThatComesRoundTakesTheClosestTrial) {
  struct Row {
    const char* principal;
    const char* payment;
    const char* count;
    const char* rate_text;
    const char* rate_line;  // the loan's own rate
  };
  const Row rows[] = {
      {"261250", "4360.55", "72", " 6.249919", "      6.25 %"},
      // Goes round only after 40 steps.
      {"287812", "1199.73", "432", " 3.659977", "      3.66 %"},
      // Two trials miss by the same least amount: the earlier one is taken
      // (the later would give 9.470059).
      {"75176", "839.59", "156", " 9.470107", "      9.47 %"},
      // The closest trial misses by 1.58: more than P x 2^-16 (1.41), far
      // less than P x 2^-12 (22.48).
      {"92089", "337.14", "480", " 3.140041", "      3.14 %"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.principal);
    LoanAnalysisCase loan = TypedRateMissing(row.principal, row.payment, row.count);
    ASSERT_EQ(loan.missing, MissingFactor::Rate);
    const RateSolution solution = SolveRate(loan);
    EXPECT_TRUE(solution.came_round);
    EXPECT_LE(solution.newton_steps, kMaxNewtonSteps);

    SolveMissingFactor(loan);
    EXPECT_EQ(loan.monthly_rate, solution.monthly_rate);
    EXPECT_EQ(loan.rate_text, PlainFigureText(AnnualRate(loan.monthly_rate)));
    EXPECT_EQ(loan.rate_text, row.rate_text);
    EXPECT_EQ(RateLine(loan), row.rate_line);
  }
}

TEST(LoanAnalysisSolveTest, RateThatComesRoundTooFarOffIsRefused) {
  // About 0.2 % over 165 years: the closest trial misses by 1486, more than
  // P x 2^-12 (901).
  const LoanAnalysisCase loan = TypedRateMissing("3691914", "2167.12", "1979");
  EXPECT_EQ(RaisedBy(loan), ErrorNumber::InconsistentDataError);
}

// The rate solve written out plainly, every trial kept in a list: the
// solver must give the same rate, or refuse alike, on ordinary loans.
std::optional<Real> ReferenceRate(const LoanAnalysisCase& loan) {
  const Real p = loan.principal;
  const Real m = loan.payment;
  const Real n = loan.payment_count;
  std::vector<Real> rates;
  std::vector<Real> misses;
  Real i = (Real(2) * (n - p / m)) / ((Real(1) + n) * n);
  for (int step = 0;; ++step) {
    rates.push_back(i);
    const Real v = Power(Real(1) + i, -n);
    const Real a = Real(1) - v;
    const Real trial = (a * m) / i;
    if (trial <= p * Real::FromDouble(1.0 + 0x1p-20) &&
        trial >= p * Real::FromDouble(1.0 - 15 * 0x1p-24)) {
      return i;
    }
    const Real miss = trial - p;
    misses.push_back(miss.IsNegative() ? -miss : miss);
    if (step == 1000) return std::nullopt;
    i = (Real(1) - (((p * i) / m) - a) / (a - (((n / (Real(1) + i)) * i) * v))) * i;
    for (const Real& tried : rates) {
      if (tried != i) continue;
      size_t closest = 0;
      for (size_t k = 1; k < misses.size(); ++k) {
        if (misses[k] < misses[closest]) closest = k;
      }
      if (misses[closest] <= p * Real::FromDouble(0x1p-12)) return rates[closest];
      return std::nullopt;
    }
  }
}

TEST(LoanAnalysisSolveTest, RateAgreesWithThePlainReferenceOnOrdinaryLoans) {
  // Principal 5,000 to 400,000, 1 to 40 years, 2 to 15 %, the level payment
  // rounded to the cent: about one in eleven goes round.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> principals(5000, 400000), years(1, 40), hundredths(200, 1500);
  int came_round = 0;
  for (int k = 0; k < 600; ++k) {
    const int principal = principals(random);
    const int count = 12 * years(random);
    const double i = hundredths(random) / 120000.0;
    const double level = principal * i / (1 - std::pow(1 + i, -count));
    char texts[3][32];
    std::snprintf(texts[0], sizeof texts[0], "%d", principal);
    std::snprintf(texts[1], sizeof texts[1], "%.2f", std::round(level * 100) / 100);
    std::snprintf(texts[2], sizeof texts[2], "%d", count);
    SCOPED_TRACE(std::string(texts[0]) + " " + texts[1] + " " + texts[2]);
    const LoanAnalysisCase loan = TypedRateMissing(texts[0], texts[1], texts[2]);
    const std::optional<Real> expected = ReferenceRate(loan);
    try {
      const RateSolution solution = SolveRate(loan);
      ASSERT_TRUE(expected.has_value());
      EXPECT_EQ(solution.monthly_rate, *expected);
      came_round += solution.came_round;
    } catch (const RaisedError& error) {
      EXPECT_EQ(error.number, ErrorNumber::InconsistentDataError);
      EXPECT_FALSE(expected.has_value());
    }
  }
  EXPECT_GT(came_round, 20);  // the sample holds the case it is for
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
