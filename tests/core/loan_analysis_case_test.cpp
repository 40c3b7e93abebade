/*
 * Checks how typed answers become a loan case and how the omitted factor is then picked. Four
 * answer strings pass one at a time through TakeLoanAnalysisAnswer, which fills a text and a
 * figure for principal, payment and count, and a text and a monthly rate for the rate.
 * SelectMissingFactor then reads the filled case and returns a factor or raises an error, so the
 * answers have to be taken first. Omission is tested with empty or comma-only strings.
 */
#include "core/loan_analysis_case.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "errors/errors.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

// A case as the question page builds it from four typed answers.
LoanAnalysisCase CaseFromAnswers(std::string_view principal, std::string_view payment,
                                 std::string_view count, std::string_view rate) {
  // An empty string is handed over like any other answer, so omitted factors take the same path as
  // typed ones.
  LoanAnalysisCase loan;
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Principal, principal);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Payment, payment);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::PaymentCount, count);
  TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Rate, rate);
  return loan;
}

TEST(LoanAnalysisAnswerTest, ShorthandFigureAndTextWithoutCommas) {
  struct Row {
    const char* answer;
    const char* text;
    double figure;
  };
  // Commas are dropped wherever they stand, so "1,5K" becomes "15K" and reads as 15 x 1000 =
  // 15000. The K stays in the text and counts in either case. Text that does not start as a number
  // reads as 0 but is kept, which tells it apart from an omission.
  const Row rows[] = {
      {"100,000", "100000", 100000},
      {"100k", "100k", 100000},
      {"1,5K", "15K", 15000},
      {",", "", 0},
      {",,,", "", 0},
      {" ", " ", 0},
      {"$100", "$100", 0},
      {"abc", "abc", 0},
      {"", "", 0},
  };
  // The same reading for every one of the four answers.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    // The rate is left empty here because its figure is stored as a monthly rate and would not
    // equal row.figure.
    const LoanAnalysisCase loan = CaseFromAnswers(row.answer, row.answer, row.answer, "");
    EXPECT_EQ(loan.principal_text, row.text);
    EXPECT_EQ(loan.payment_text, row.text);
    EXPECT_EQ(loan.count_text, row.text);
    EXPECT_EQ(loan.principal, Real::FromDouble(row.figure));
    EXPECT_EQ(loan.payment, Real::FromDouble(row.figure));
    EXPECT_EQ(loan.payment_count, Real::FromDouble(row.figure));
  }
}

TEST(LoanAnalysisAnswerTest, RateTextKeepsItsKWhileTheFigureIsThousandfold) {
  const LoanAnalysisCase loan = CaseFromAnswers("1", "1", "1", "1,2k");
  EXPECT_EQ(loan.rate_text, "12k");
  // The annual per cent is divided by 1200, that is 12 months x 100, so 12000 gives a monthly rate
  // of 10.
  EXPECT_EQ(loan.monthly_rate, Real(12000) / Real(1200));
}

TEST(LoanAnalysisAnswerTest, OverflowingAnswerRaises) {
  LoanAnalysisCase loan;
  EXPECT_TRUE(Raises(ErrorNumber::OverflowError, [&] {
    // 1E38 x 1000 is 1E41, beyond the range of Real.
    TakeLoanAnalysisAnswer(loan, LoanAnalysisAnswer::Principal, "1E38K");
  }));
}

TEST(LoanAnalysisAnswerTest, AnsweredRateGivesMonthlyRateOmittedLeavesZero) {
  EXPECT_EQ(CaseFromAnswers("100000", "", "360", "12").monthly_rate, Real::FromDouble(0.01));
  EXPECT_TRUE(CaseFromAnswers("100000", "1000", "360", "").monthly_rate.IsZero());
}

TEST(SelectMissingFactorTest, DecidesInTheFixedOrder) {
  struct Row {
    const char* principal;
    const char* payment;
    const char* count;
    const char* rate;
    std::optional<MissingFactor> missing;  // empty: the error below
    ErrorNumber error;
  };
  constexpr auto kTooMany = ErrorNumber::MoreThanOneVariableError;
  constexpr auto kInconsistent = ErrorNumber::InconsistentDataError;
  constexpr auto kNone = ErrorNumber::OverflowError;  // unused when a factor is expected
  // Two or more omissions raise first, then an omitted payment or count is returned, then count x
  // payment must reach the principal, and after that an omitted principal or rate is returned.
  // With the principal omitted, 360 x -1000 = -360000 falls below 0, so the consistency error
  // comes before MissingFactor::Principal.
  const Row rows[] = {
      {"", "", "", "", std::nullopt, kTooMany},
      {"", "", "360", "12", std::nullopt, kTooMany},
      {"100000", "1000", "", "", std::nullopt, kTooMany},
      {"", "1000", "360", "", std::nullopt, kTooMany},
      {",", "1000", ",,", "12", std::nullopt, kTooMany},  // commas alone are omissions
      // An omitted payment or count is chosen before the consistency test.
      {"100000", "", "360", "12", MissingFactor::Payment, kNone},
      {"100000", "1000", "", "12", MissingFactor::PaymentCount, kNone},
      // 360 x 1000 below 400000, whether the rate is omitted or given.
      {"400000", "1000", "360", "", std::nullopt, kInconsistent},
      {"400000", "1000", "360", "6", std::nullopt, kInconsistent},
      {"360000", "1000", "360", "12", MissingFactor::None, kNone},  // equal passes
      {"", "1000", "360", "12", MissingFactor::Principal, kNone},
      {"", "-1000", "360", "12", std::nullopt, kInconsistent},  // below a principal of 0
      {",", "1000", "360", "12", MissingFactor::Principal, kNone},
      {" ", "1000", "360", "12", MissingFactor::None, kNone},  // a blank is answered
      {"100000", "1000", "360", "", MissingFactor::Rate, kNone},
      {"100k", "1k", "360", "", MissingFactor::Rate, kNone},
      // The rate is not checked against the other three.
      {"100000", "1000", "360", "1", MissingFactor::None, kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.principal) + "|" + row.payment + "|" + row.count + "|" + row.rate);
    const LoanAnalysisCase loan = CaseFromAnswers(row.principal, row.payment, row.count, row.rate);
    if (row.missing) {
      EXPECT_EQ(SelectMissingFactor(loan), *row.missing);
      continue;
    }
    EXPECT_TRUE(Raises(row.error, [&] { SelectMissingFactor(loan); }));
  }
}

}  // namespace
}  // namespace debtrix
