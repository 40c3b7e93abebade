// Each calculation by the lender's method: the options read exactly, the
// figures from the loan's rows (lender/calculations.h), and a labelled
// report: the loan as given, a rule, the figures.
#include "cli/bank_reading.h"
#include "cli/bank_report.h"
#include "cli/calculation.h"
#include "cli/extra_options.h"
#include "core/final_payment_questions.h"
#include "core/loan_analysis_questions.h"
#include "core/loan_term_questions.h"
#include "core/mortgage_questions.h"
#include "core/regular_payment_questions.h"
#include "core/remaining_balance_questions.h"
#include "errors/errors.h"
#include "lender/calculations.h"

namespace debtrix {
namespace {

constexpr std::string_view kBankTitle = " (bank method)";

std::string Title(std::string_view title) {
  return std::string(title) + std::string(kBankTitle);
}

std::string RateText(Decimal rate) {
  return DecimalText(rate, 0) + " %";
}

}  // namespace

namespace {

// A level-payment loan's case, read in the page's order.
struct PaymentCase {
  Cents principal = 0;
  Decimal percent;
  int64_t per_year = 0;
  int64_t count = 0;
  PeriodicRate rate;
};

PaymentCase ReadPaymentCase(CaseTexts texts) {
  using enum RegularPaymentQuestion;
  constexpr const auto& q = kRegularPaymentQuestions;
  const auto text = [&](RegularPaymentQuestion key) { return texts[q.Index(key)]; };
  PaymentCase c;
  c.principal = ReadBankAmount(q[Principal], text(Principal));
  c.percent = ReadBankRate(q[Rate], text(Rate));
  c.per_year = ReadBankPerYear(q[Count], text(Count));
  c.count = BankPaymentCount(q[Term], text(Term), c.per_year);
  c.rate = BankPeriodicRate(q[Rate], text(Rate), c.percent, c.per_year);
  return c;
}

PaymentCase ReadMortgageCase(CaseTexts texts) {
  using enum MortgageQuestion;
  constexpr const auto& q = kMortgageQuestions;
  const auto text = [&](MortgageQuestion key) { return texts[q.Index(key)]; };
  PaymentCase c;
  c.per_year = 12;
  c.principal = ReadBankAmount(q[Amount], text(Amount));
  c.percent = ReadBankRate(q[Rate], text(Rate));
  c.count = BankPaymentCount(q[Term], text(Term), c.per_year);
  c.rate = BankPeriodicRate(q[Rate], text(Rate), c.percent, c.per_year);
  return c;
}

// The figures of a level-payment loan, the payment under `payment_name`;
// each's text, in their order.
struct PaymentTexts {
  std::string_view payment, n, last, interest, paid;
};

PaymentTexts AddPaymentFigures(Result& result, std::string_view payment_name,
                               const PaymentFigures& f) {
  PaymentTexts t;
  t.payment = BankMoney(result, payment_name, f.regular_payment);
  t.n = BankCount(result, "number_of_payments", f.number_of_payments);
  t.last = BankMoney(result, "last_payment", f.last_payment);
  t.interest = BankMoney(result, "total_interest", f.total_interest);
  t.paid = BankMoney(result, "total_paid", f.total_paid);
  return t;
}

template <PaymentCase (*kRead)(CaseTexts)>
void ReadLevelLoan(CaseTexts texts, Loan& loan) {
  const PaymentCase c = kRead(texts);
  loan =
      Loan{c.principal, c.rate, c.count, ValueOrFail(RegularPayment(c.principal, c.rate, c.count))};
}

template <const std::string_view& kPaymentName>
void LevelLoanFigures(const Loan& loan, const Outcome<Totals>& rows, Result& result) {
  AddPaymentFigures(result, kPaymentName, ValueOrFail(PaymentFiguresOf(loan, rows)));
}

constexpr std::string_view kRegularPaymentName = "regular_payment";
constexpr std::string_view kMonthlyPaymentName = "monthly_payment";

}  // namespace

const LoanSteps kBankPaymentSteps{ReadLevelLoan<ReadPaymentCase>,
                                  LevelLoanFigures<kRegularPaymentName>};
const LoanSteps kBankMortgageSteps{ReadLevelLoan<ReadMortgageCase>,
                                   LevelLoanFigures<kMonthlyPaymentName>};

void ComputeBankPayment(CaseTexts texts, Result& result) {
  using enum RegularPaymentQuestion;
  constexpr const auto& q = kRegularPaymentQuestions;
  const auto text = [&](RegularPaymentQuestion key) { return texts[q.Index(key)]; };
  const PaymentCase c = ReadPaymentCase(texts);
  const PaymentTexts f = AddPaymentFigures(
      result, kRegularPaymentName, ValueOrFail(PaymentCalculation(c.principal, c.rate, c.count)));
  if (!result.with_rows) return;

  AddReportTitle(result, Title("Regular Loan Payments"));
  AddReportLine(result, "Principal", GroupedCents(c.principal));
  AddReportLine(result, "Annual rate", RateText(c.percent));
  AddReportLine(result, "Years", TrimBlanks(text(Term)));
  AddReportLine(result, "Payments a year", std::to_string(c.per_year));
  AddReportRule(result);
  AddReportLine(result, "Regular payment", f.payment);
  AddReportLine(result, "Number of payments", f.n);
  AddReportLine(result, "Last payment", f.last);
  AddReportLine(result, "Total interest", f.interest);
  AddReportLine(result, "Total paid", f.paid);
}

void ComputeBankLastPayment(CaseTexts texts, Result& result) {
  using enum FinalPaymentQuestion;
  constexpr const auto& q = kFinalPaymentQuestions;
  const auto text = [&](FinalPaymentQuestion key) { return texts[q.Index(key)]; };
  const Cents principal = ReadBankAmount(q[Principal], text(Principal));
  const Cents payment = ReadBankAmount(q[Payment], text(Payment));
  const Decimal percent = ReadBankRate(q[Rate], text(Rate));
  const int64_t per_year = ReadBankPerYear(q[Count], text(Count));
  const int64_t count = BankPaymentCount(q[Term], text(Term), per_year);
  const PeriodicRate rate = BankPeriodicRate(q[Rate], text(Rate), percent, per_year);

  const LastPaymentFigures f = ValueOrFail(LastPaymentCalculation(principal, rate, count, payment));
  const std::string_view last = BankMoney(result, "final_payment", f.final_payment);
  const std::string_view n = BankCount(result, "number_of_payments", f.number_of_payments);
  const std::string_view interest = BankMoney(result, "total_interest", f.total_interest);
  const std::string_view paid = BankMoney(result, "total_paid", f.total_paid);
  if (!result.with_rows) return;

  AddReportTitle(result, Title("Last Loan Payment"));
  AddReportLine(result, "Principal", GroupedCents(principal));
  AddReportLine(result, "Annual rate", RateText(percent));
  AddReportLine(result, "Regular payment", GroupedCents(payment));
  AddReportLine(result, "Years", TrimBlanks(text(Term)));
  AddReportLine(result, "Payments a year", std::to_string(per_year));
  AddReportRule(result);
  AddReportLine(result, "Last payment", last);
  AddReportLine(result, "Number of payments", n);
  AddReportLine(result, "Total interest", interest);
  AddReportLine(result, "Total paid", paid);
}

void ComputeBankBalance(CaseTexts texts, Result& result) {
  using enum RemainingBalanceQuestion;
  constexpr const auto& q = kRemainingBalanceQuestions;
  const auto text = [&](RemainingBalanceQuestion key) { return texts[q.Index(key)]; };
  const Cents principal = ReadBankAmount(q[Principal], text(Principal));
  const Cents payment = ReadBankAmount(q[Payment], text(Payment));
  const Decimal percent = ReadBankRate(q[Rate], text(Rate));
  const int64_t per_year = ReadBankPerYear(q[Count], text(Count));
  const PeriodicRate rate = BankPeriodicRate(q[Rate], text(Rate), percent, per_year);
  int64_t after = 0;
  if (texts.size() > q.size()) {
    after = ReadBankCount(kBalanceAfterOption, texts[q.size()]);
  } else {
    // As the page counts them: the years before the current one in full
    // (a year below 1 counts as 1), then those made this year.
    const int64_t years = ReadBankCount(q[Years], text(Years));
    const int64_t this_year = ReadBankCount(q[ThisYear], text(ThisYear));
    after = (years > 1 ? years - 1 : 0) * per_year + this_year;
    if (after > kMaxPayments) RefuseValue(q[Years], text(Years), "too many payments made");
  }

  const BalanceFigures f = ValueOrFail(BalanceCalculation(principal, rate, payment, after));
  const std::string_view made = BankCount(result, "payments_made", f.payments_made);
  const std::string_view balance = BankMoney(result, "remaining_balance", f.remaining_balance);
  const std::string_view interest = BankMoney(result, "interest_paid", f.interest_paid);
  if (!result.with_rows) return;

  AddReportTitle(result, Title("Remaining Loan Balance"));
  AddReportLine(result, "Principal", GroupedCents(principal));
  AddReportLine(result, "Annual rate", RateText(percent));
  AddReportLine(result, "Regular payment", GroupedCents(payment));
  AddReportLine(result, "Payments a year", std::to_string(per_year));
  AddReportLine(result, "Payments asked", std::to_string(after));
  AddReportRule(result);
  AddReportLine(result, "Payments made", made);
  AddReportLine(result, "Remaining balance", balance);
  AddReportLine(result, "Interest paid", interest);
}

void ComputeBankTerm(CaseTexts texts, Result& result) {
  using enum LoanTermQuestion;
  constexpr const auto& q = kLoanTermQuestions;
  const auto text = [&](LoanTermQuestion key) { return texts[q.Index(key)]; };
  const Cents principal = ReadBankAmount(q[Principal], text(Principal));
  const Cents payment = ReadBankAmount(q[Payment], text(Payment));
  const Decimal percent = ReadBankRate(q[Rate], text(Rate));
  const int64_t per_year = ReadBankPerYear(q[Count], text(Count));
  const PeriodicRate rate = BankPeriodicRate(q[Rate], text(Rate), percent, per_year);

  const TermFigures f = ValueOrFail(TermCalculation(principal, rate, payment, per_year));
  const std::string_view n = BankCount(result, "number_of_payments", f.number_of_payments);
  const std::string_view last = BankMoney(result, "last_payment", f.last_payment);
  const std::string_view years =
      BankDecimal(result, "term_years", Decimal{f.term_years_hundredths, 2}, 2);
  const std::string_view interest = BankMoney(result, "total_interest", f.total_interest);
  const std::string_view paid = BankMoney(result, "total_paid", f.total_paid);
  if (!result.with_rows) return;

  AddReportTitle(result, Title("Term of a Loan"));
  AddReportLine(result, "Principal", GroupedCents(principal));
  AddReportLine(result, "Annual rate", RateText(percent));
  AddReportLine(result, "Regular payment", GroupedCents(payment));
  AddReportLine(result, "Payments a year", std::to_string(per_year));
  AddReportRule(result);
  AddReportLine(result, "Number of payments", n);
  AddReportLine(result, "Last payment", last);
  AddReportLine(result, "Years", years);
  AddReportLine(result, "Total interest", interest);
  AddReportLine(result, "Total paid", paid);
}

void ComputeBankAnalysis(CaseTexts texts, Result& result) {
  using enum LoanAnalysisAnswer;
  constexpr const auto& q = kLoanAnalysisQuestions;
  const auto text = [&](LoanAnalysisAnswer key) { return texts[q.Index(key)]; };
  const auto omitted = [&](LoanAnalysisAnswer key) { return TrimBlanks(text(key)).empty(); };
  int left_out_count = 0;
  for (const LoanAnalysisAnswer key : q.Keys()) left_out_count += omitted(key) ? 1 : 0;
  if (left_out_count > 1) Raise(ErrorNumber::MoreThanOneVariableError);

  AnalysisCase c;
  c.per_year =
      ReadBankPerYear(kBankPerYearOption, texts.size() > q.size() ? texts[q.size()] : "", 12);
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
    BankPeriodicRate(q[Rate], text(Rate), c.rate_percent, c.per_year);
  }
  // Nothing left out: the figures of the loan as given, refused as the
  // screens refuse it when the payments cannot repay the principal.
  const bool complete = left_out_count == 0;
  if (complete && static_cast<__int128>(c.count) * c.payment < c.principal) {
    Raise(ErrorNumber::InconsistentDataError);
  }
  AnalysisFigures f;
  if (complete) {
    const PeriodicRate rate = BankPeriodicRate(q[Rate], text(Rate), c.rate_percent, c.per_year);
    const LastPaymentFigures last =
        ValueOrFail(LastPaymentCalculation(c.principal, rate, c.count, c.payment));
    f = {c.principal,        c.payment,       last.number_of_payments, c.rate_percent,
         last.final_payment, last.total_paid, last.total_interest};
  } else {
    f = ValueOrFail(AnalysisCalculation(c));
  }

  const std::string_view principal = BankMoney(result, "loan_principal", f.loan_principal);
  const std::string_view payment = BankMoney(result, "monthly_payment", f.payment);
  const std::string_view n = BankCount(result, "number_of_payments", f.number_of_payments);
  const std::string_view rate = BankDecimal(result, "interest_rate", f.interest_rate, 4);
  const std::string_view last = BankMoney(result, "last_payment", f.last_payment);
  const std::string_view paid = BankMoney(result, "total_paid", f.total_paid);
  const std::string_view interest = BankMoney(result, "total_interest", f.total_interest);
  if (!result.with_rows) return;

  AddReportTitle(result, Title("Loan Analysis"));
  AddReportLine(result, "Loan principal", principal);
  AddReportLine(result, c.per_year == 12 ? "Monthly payment" : "Regular payment", payment);
  AddReportLine(result, "Number of payments", n);
  AddReportLine(result, "Interest rate", std::string(rate) + " %");
  AddReportLine(result, "Payments a year", std::to_string(c.per_year));
  AddReportRule(result);
  AddReportLine(result, "Last payment", last);
  AddReportLine(result, "Total paid", paid);
  AddReportLine(result, "Total interest", interest);
}

void ComputeBankMortgage(CaseTexts texts, Result& result) {
  using enum MortgageQuestion;
  constexpr const auto& q = kMortgageQuestions;
  const auto text = [&](MortgageQuestion key) { return texts[q.Index(key)]; };
  const PaymentCase c = ReadMortgageCase(texts);
  const PaymentTexts f = AddPaymentFigures(
      result, kMonthlyPaymentName, ValueOrFail(PaymentCalculation(c.principal, c.rate, c.count)));
  if (!result.with_rows) return;

  AddReportTitle(result, Title("Mortgage Summary"));
  AddReportLine(result, "Principal", GroupedCents(c.principal));
  AddReportLine(result, "Annual rate", RateText(c.percent));
  AddReportLine(result, "Years", TrimBlanks(text(Term)));
  AddReportRule(result);
  AddReportLine(result, "Monthly payment", f.payment);
  AddReportLine(result, "Number of payments", f.n);
  AddReportLine(result, "Last payment", f.last);
  AddReportLine(result, "Total interest", f.interest);
  AddReportLine(result, "Total paid", f.paid);
}

}  // namespace debtrix
