// The calculations the command line offers: each with its questions as
// options (in the order the page asks them) and the figures it reports.
//
//   payment --years 30 --rate 10 --per-year 12 --principal 100000
//     rows:    "Regular Loan Payments", "-----...", "Regular payments of    $877.57", ...
//     figures: regular_payment 877.57, payments_a_year 12, loan_amount 100000, years 30
#pragma once

#include <span>
#include <string_view>

#include "cli/answer_option.h"
#include "cli/precision.h"
#include "cli/result.h"
#include "lender/outcome.h"
#include "lender/rows.h"
#include "numfmt/number_type.h"

namespace debtrix {

// One text per option of the calculation, in its order; an option left out
// (allowed only where every option is optional) is an empty text.
using CaseTexts = std::span<const std::string_view>;

// The most options a calculation has.
inline constexpr size_t kMaxOptions = 8;

// A calculation whose figures are one loan's rows, in two steps, so that a
// tape can run the rows of many records' loans together (RunRowsBatch):
// read reads the case as compute does, throwing as it throws, into the loan
// whose rows give the figures; figures adds them (without rows) from those
// rows' totals, throwing BankFailure for their error.
//   steps.read(texts, loan); steps.figures(loan, RunRows(loan), result);
//     -> the figures compute(texts, result) adds
struct LoanSteps {
  void (*read)(CaseTexts texts, Loan& loan) = nullptr;
  void (*figures)(const Loan& loan, const Outcome<Totals>& rows, Result& result) = nullptr;
};

struct Calculation {
  std::string_view name;
  std::string_view summary;
  std::span<const AnswerOption> options;
  std::span<const std::string_view> figure_names;  // in the order they are reported
  bool options_optional = false;                   // the loan analysis: leave one out
  bool takes_tape = true;                          // --input
  bool schedule = false;                           // the schedule's report (compute is empty)
  // Reads the case as the page reads its answers and computes it, adding the
  // page's rows and figures. Raises the calculation's errors (RaisedError);
  // throws UsageError for a value the page's question would refuse.
  void (*compute)(CaseTexts texts, Result& result) = nullptr;
  // The same by the lender's method (--method bank): throws UsageError for a
  // value it cannot read exactly and BankFailure for an error of its own.
  void (*bank_compute)(CaseTexts texts, Result& result) = nullptr;
  std::span<const std::string_view> bank_figures;
  // Compute in two steps (for the bank method only: AtBank sets loan_steps
  // from bank_loan_steps), or null.
  const LoanSteps* bank_loan_steps = nullptr;
  const LoanSteps* loan_steps = nullptr;
  // The last options that only the bank method takes (the payments a year
  // of the loan analysis and the schedule).
  size_t bank_only = 0;
  // The last option stands in for the two before it (balance: --after K in
  // place of --made-this-year and --years). Compute is then handed every
  // text when it is given, and all but its text when it is not.
  bool stand_in = false;

  // The texts compute is handed: all but the stand-in's when it is not given.
  CaseTexts Answers(CaseTexts texts, bool stand_in_given) const {
    return stand_in && !stand_in_given ? texts.first(texts.size() - 1) : texts;
  }
  // Whether option i may be left out: any of the loan analysis, those only
  // the bank method takes, a stand-in, and what a given stand-in stands for.
  bool MayLeaveOut(size_t i, bool stand_in_given) const {
    const size_t n = options.size();
    if (options_optional || i >= n - bank_only) return true;
    if (stand_in && i == n - 1) return true;
    return stand_in_given && (i == n - 2 || i == n - 3);
  }
};

// The calculations in the main menu's order, the mortgage summary then the
// schedule (which has its own unit, cli/schedule_output.h). Each computes
// at 24 bits, as the screens do.
std::span<const Calculation> Calculations();
const Calculation* FindCalculation(std::string_view name);

// The calculation as a run with `choice` computes it: at 56 bits its
// compute is the LongReal one; when the precision is named, its figures
// end with "precision" (24 or 56), the column CSV then carries.
//   AtPrecision(payment, {Bits56, true}).figure_names
//     -> regular_payment, payments_a_year, loan_amount, term_years, precision
// Without the options that only the bank method takes.
Calculation AtPrecision(const Calculation& calculation, PrecisionChoice choice);

// The calculation by the lender's method: its bank compute and figures.
//   AtBank(payment).figure_names
//     -> regular_payment, number_of_payments, last_payment, total_interest, total_paid
Calculation AtBank(const Calculation& calculation);

// Each calculation once, for both number types: one text, two arithmetics.
template <NumberType Num>
void ComputeRegularPayment(CaseTexts texts, Result& result);
template <NumberType Num>
void ComputeFinalPayment(CaseTexts texts, Result& result);
template <NumberType Num>
void ComputeRemainingBalance(CaseTexts texts, Result& result);
template <NumberType Num>
void ComputeLoanTerm(CaseTexts texts, Result& result);
template <NumberType Num>
void ComputeLoanAnalysis(CaseTexts texts, Result& result);
template <NumberType Num>
void ComputeMortgage(CaseTexts texts, Result& result);

void ComputeBankPayment(CaseTexts texts, Result& result);
void ComputeBankLastPayment(CaseTexts texts, Result& result);
void ComputeBankBalance(CaseTexts texts, Result& result);
void ComputeBankTerm(CaseTexts texts, Result& result);
void ComputeBankAnalysis(CaseTexts texts, Result& result);
void ComputeBankMortgage(CaseTexts texts, Result& result);
extern const LoanSteps kBankPaymentSteps;
extern const LoanSteps kBankMortgageSteps;

}  // namespace debtrix
