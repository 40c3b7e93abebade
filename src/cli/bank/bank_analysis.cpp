// The loan analysis by the lender's method: the figure left out solved
// exactly (the payment, the count, the principal or the rate), then the
// figures of the loan's rows.
#include <array>

#include "cli/bank/bank_case.h"
#include "cli/read/extra_options.h"
#include "core/loan_analysis_questions.h"
#include "errors/errors.h"
#include "lender/terms.h"

namespace debtrix {
namespace {

// The case as read, in the page's order, and its contract.
struct AnalysisRead {
  AnalysisCase c;
  Contract contract;
  bool complete = false;  // nothing left out
  PeriodicRate rate;      // when the rate is given
};

AnalysisRead ReadAnalysis(CaseTexts texts) {
  using enum LoanAnalysisAnswer;
  constexpr const auto& q = kLoanAnalysisQuestions;
  const auto text = [&](LoanAnalysisAnswer key) { return texts[q.Index(key)]; };
  // Which answers are left out, each looked at once.
  std::array<bool, q.size()> left_out{};
  int left_out_count = 0;
  for (const LoanAnalysisAnswer key : q.Keys()) {
    left_out[q.Index(key)] = TrimBlanks(text(key)).empty();
    left_out_count += left_out[q.Index(key)] ? 1 : 0;
  }
  const auto omitted = [&](LoanAnalysisAnswer key) { return left_out[q.Index(key)]; };
  if (left_out_count > 1) Raise(ErrorNumber::MoreThanOneVariableError);

  AnalysisRead r;
  AnalysisCase& c = r.c;
  c.per_year = ReadBankPerYear(kBankPerYearOption, TextAt(texts, q.size()), 12);
  // The balloon and when payments fall due follow the payments a year.
  const std::string_view balloon = TrimBlanks(TextAt(texts, q.size() + 1));
  if (!balloon.empty()) r.contract.balloon = ReadBankAmount(kBalloonOption, balloon);
  r.contract.due = ReadDue(TextAt(texts, q.size() + 2));
  if (r.contract.balloon != 0 && omitted(PaymentCount)) {
    throw UsageError{"--count is needed with --balloon: no count of payments leaves a balloon"};
  }
  // The screens' order: the payment, then the count, then the principal, then the rate.
  c.left_out = omitted(Payment)        ? LeftOut::Payment
               : omitted(PaymentCount) ? LeftOut::Count
               : omitted(Principal)    ? LeftOut::Principal
                                       : LeftOut::Rate;
  if (!omitted(Principal)) c.principal = ReadBankAmount(q[Principal], text(Principal));
  if (!omitted(Payment)) c.payment = ReadBankAmount(q[Payment], text(Payment));
  if (!omitted(PaymentCount)) {
    c.count = ReadBankCount(q[PaymentCount], text(PaymentCount));
    if (c.count < 1) RefuseValue(q[PaymentCount], text(PaymentCount), "at least 1 payment");
  }
  if (!omitted(Rate)) {
    c.rate_percent = ReadBankRate(q[Rate], text(Rate));
    BankPeriodicRate(q[Rate], text(Rate), c.rate_percent, c.per_year, r.rate);
  }
  // Nothing left out: the figures of the loan as given, refused as the
  // screens refuse it when the payments cannot repay the principal.
  r.complete = left_out_count == 0;
  if (r.complete && static_cast<__int128>(c.count) * c.payment + r.contract.balloon < c.principal) {
    Raise(ErrorNumber::InconsistentDataError);
  }
  return r;
}

// A plain loan's case (no balloon, payments due at the end), the figure
// left out solved: the loan whose rows give the figures. Written into
// `loan` field by field (a tape makes one for each record).
void PlainLoan(const AnalysisRead& r, LoanCase& loan) {
  const AnalysisCase& c = r.c;
  loan.per_year = c.per_year;
  if (r.complete) {
    loan.loan = ValueOrFail(LastPaymentLoan(c.principal, r.rate, c.count, c.payment));
    loan.percent = c.rate_percent;
    return;
  }
  if (c.left_out == LeftOut::Rate) {
    const Outcome<AnalysisLoan> solved = SolveAnalysis(c);
    if (!solved) FailBank(solved.error);
    loan.loan = solved.value.loan;
    loan.percent = solved.value.figures.interest_rate;
    return;
  }
  const LenderError error = SolveAnalysisLoan(c, r.rate, loan.loan);
  if (error != LenderError::None) FailBank(error);
  loan.percent = c.rate_percent;
}

// The figures of a plain loan's rows.
void PlainFigures(const LoanCase& loan, const Outcome<Totals>& rows, AnalysisFigures& figures) {
  if (!rows) FailBank(rows.error);
  figures.loan_principal = loan.loan.principal;
  figures.payment = loan.loan.payment;
  figures.interest_rate = loan.percent;
  AddRowFigures(figures, rows.value);
}

// The figures of a loan with a balloon or payments due at the start.
AnalysisFigures ContractFigures(const AnalysisRead& r) {
  const AnalysisCase& c = r.c;
  if (!r.complete) return ValueOrFail(AnalysisCalculation(c, r.contract.balloon, r.contract.due));
  TermsCase terms_case;
  terms_case.principal = c.principal;
  terms_case.rate_percent = c.rate_percent;
  terms_case.per_year = c.per_year;
  terms_case.count = c.count;
  terms_case.payment = c.payment;
  terms_case.balloon = r.contract.balloon;
  terms_case.due = r.contract.due;
  const Totals totals = ValueOrFail(RunTerms(ValueOrFail(MakeTerms(terms_case))));
  return {c.principal,         c.payment,         totals.count,         c.rate_percent,
          totals.last_payment, totals.total_paid, totals.total_interest};
}

struct AnalysisTexts {
  std::string_view principal, payment, n, rate, last, paid, interest;
};

AnalysisTexts AddAnalysisFigures(Result& result, const AnalysisFigures& f) {
  AnalysisTexts t;
  t.principal = BankMoney(result, "loan_principal", f.loan_principal);
  t.payment = BankMoney(result, "monthly_payment", f.payment);
  t.n = BankCount(result, "number_of_payments", f.number_of_payments);
  t.rate = BankDecimal(result, "interest_rate", f.interest_rate, 4);
  t.last = BankMoney(result, "last_payment", f.last_payment);
  t.paid = BankMoney(result, "total_paid", f.total_paid);
  t.interest = BankMoney(result, "total_interest", f.total_interest);
  return t;
}

// A plain loan only: a balloon or payments due at the start are computed
// in one step.
bool ReadAnalysisLoan(CaseTexts texts, LoanCase& loan) {
  const AnalysisRead r = ReadAnalysis(texts);
  if (!r.contract.Plain()) return false;
  PlainLoan(r, loan);
  return true;
}

void AnalysisLoanFigures(const LoanCase& loan, const Outcome<Totals>& rows, Result& result) {
  AnalysisFigures figures;
  PlainFigures(loan, rows, figures);
  AddAnalysisFigures(result, figures);
}

}  // namespace

const LoanSteps kBankAnalysisSteps{ReadAnalysisLoan, AnalysisLoanFigures};

void ComputeBankAnalysis(CaseTexts texts, Result& result) {
  const AnalysisRead r = ReadAnalysis(texts);
  AnalysisFigures figures;
  if (r.contract.Plain()) {
    LoanCase loan;
    PlainLoan(r, loan);
    PlainFigures(loan, RunRows(loan.loan), figures);
  } else {
    figures = ContractFigures(r);
  }
  const AnalysisTexts f = AddAnalysisFigures(result, figures);
  if (!result.with_rows) return;

  const int64_t per_year = r.c.per_year;
  std::vector<LabelledValue> lines{
      {"Loan principal", std::string(f.principal)},
      {per_year == 12 ? "Monthly payment" : "Regular payment", std::string(f.payment)},
      {"Number of payments", std::string(f.n)},
      {"Interest rate", std::string(f.rate) + " %"},
      {"Payments a year", std::to_string(per_year)}};
  for (ContractLine& line : ContractLines(r.contract)) {
    lines.push_back({line.label, std::move(line.value)});
  }
  AddBankReport(result, "Loan Analysis", lines,
                {{"Last payment", std::string(f.last)},
                 {"Total paid", std::string(f.paid)},
                 {"Total interest", std::string(f.interest)}});
}

}  // namespace debtrix
