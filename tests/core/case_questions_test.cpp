#include "core/case_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/final_payment_questions.h"
#include "core/loan_analysis_questions.h"
#include "core/loan_term_questions.h"
#include "core/mortgage_questions.h"
#include "core/regular_payment_questions.h"
#include "core/remaining_balance_questions.h"
#include "errors/errors.h"

namespace debtrix {
namespace {

// The names of the questions a reader asks, in order, until the answer
// "1E38K" (too large once the shorthand has read it) to `overflowing` stops
// it. An amount read as soon as it is accepted stops the questions after it;
// one read at the end lets every question be asked first.
template <typename Key, size_t N, typename Reader>
std::vector<std::string_view> AskedUntilOverflow(const QuestionTable<Key, N>& table,
                                                 std::string_view overflowing, Reader reader) {
  std::vector<std::string_view> asked;
  const auto ask = [&](Key key) -> AnswerText {
    const std::string_view name = table[key].name;
    asked.push_back(name);
    return name == overflowing ? "1E38K" : "2";
  };
  try {
    reader(ask);
    ADD_FAILURE() << overflowing << " did not overflow";
  } catch (const RaisedError& error) {
    EXPECT_EQ(error.number, ErrorNumber::OverflowError) << overflowing;
  }
  return asked;
}

template <typename Key, size_t N>
std::vector<std::string_view> Names(const QuestionTable<Key, N>& table) {
  std::vector<std::string_view> names;
  for (const CaseQuestion& question : table.All()) names.push_back(question.name);
  return names;
}

std::vector<std::string_view> Asked(const char* calculation, std::string_view overflowing) {
  const auto plain = FigureOf<Real>;
  const std::string_view name = calculation;
  if (name == "payment") {
    return AskedUntilOverflow(kRegularPaymentQuestions, overflowing,
                              [&](auto ask) { AskRegularPaymentCase<Real>(ask, plain); });
  }
  if (name == "last-payment") {
    return AskedUntilOverflow(kFinalPaymentQuestions, overflowing,
                              [&](auto ask) { AskFinalPaymentCase<Real>(ask, plain); });
  }
  if (name == "balance") {
    return AskedUntilOverflow(kRemainingBalanceQuestions, overflowing,
                              [&](auto ask) { AskRemainingBalanceCase<Real>(ask, plain); });
  }
  if (name == "term") {
    return AskedUntilOverflow(kLoanTermQuestions, overflowing,
                              [&](auto ask) { AskLoanTermCase<Real>(ask, plain); });
  }
  if (name == "analysis") {
    return AskedUntilOverflow(kLoanAnalysisQuestions, overflowing,
                              [&](auto ask) { AskLoanAnalysisCase<Real>(ask); });
  }
  return AskedUntilOverflow(kMortgageQuestions, overflowing,
                            [&](auto ask) { AskMortgageCase<Real>(ask); });
}

// The page and the command line both ask through these readers, so this
// order is what a person sees: which question comes next, and after which
// answer an overflow ends the asking.
TEST(CaseQuestions, ReadersAskInTheTablesOrderAndReadAmountsWhereThePageDoes) {
  struct Case {
    const char* calculation;
    std::string_view overflowing;
    std::vector<std::string_view> asked;
  };
  const std::vector<Case> cases = {
      // Read once all four are answered.
      {"payment", "principal", Names(kRegularPaymentQuestions)},
      {"term", "principal", Names(kLoanTermQuestions)},
      {"term", "payment", Names(kLoanTermQuestions)},
      {"mortgage", "principal", Names(kMortgageQuestions)},
      {"mortgage", "years", Names(kMortgageQuestions)},
      // Amounts read as soon as they are accepted.
      {"last-payment", "payment", {"years", "rate", "payment"}},
      {"last-payment", "principal", Names(kFinalPaymentQuestions)},
      {"balance", "payment", {"per-year", "rate", "payment"}},
      {"balance", "principal", {"per-year", "rate", "payment", "principal"}},
      // Every answer taken as it is given.
      {"analysis", "principal", {"principal"}},
      {"analysis", "count", {"principal", "payment", "count"}},
      {"analysis", "rate", Names(kLoanAnalysisQuestions)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.calculation) + " " + std::string(c.overflowing));
    EXPECT_EQ(Asked(c.calculation, c.overflowing), c.asked);
  }
}

TEST(CaseQuestions, ReadFigureGoesThroughTheShorthandOnlyWhereTheQuestionSays) {
  const auto plain = FigureOf<Real>;
  const CaseQuestion& shorthand = kRegularPaymentQuestions[RegularPaymentQuestion::Principal];
  const CaseQuestion& plain_question = kRegularPaymentQuestions[RegularPaymentQuestion::Term];
  EXPECT_EQ(ReadFigure<Real>(shorthand, "2k", plain), Real(2000));
  EXPECT_EQ(ReadFigure<Real>(shorthand, "2,000", plain), Real(2000));
  EXPECT_EQ(ReadFigure<Real>(plain_question, "2k", plain), Real(2));
  EXPECT_EQ(ReadFigure<Real>(plain_question, "2,000", plain), Real(2));
}

}  // namespace
}  // namespace debtrix
