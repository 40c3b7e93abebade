// What the lender's calculations share: a loan's case read exactly from a
// page's answers, in the page's order, and the labelled report they write
// (the title, the loan as given, a rule, the figures).
//
//   ReadBankCase<RegularPaymentQuestion>(kRegularPaymentQuestions, {"30", "6.5", "12", "400k"})
//     -> principal 40000000 cents, 6.5 %, 12 a year, 360 payments, years "30"
//   AddBankReport(result, "Regular Loan Payments", LoanLines(c), {{"Regular payment", "2,528.27"}})
//     -> "Regular Loan Payments (bank method)", "-----...", "Principal   400,000.00", ...
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/bank/bank_calculations.h"
#include "cli/bank/bank_contract.h"
#include "cli/bank/bank_report.h"
#include "cli/bank/home_costs.h"
#include "cli/read/bank_reading.h"
#include "lender/calculations.h"

namespace debtrix {

struct BankCase {
  Cents principal = 0;
  Cents payment = 0;  // with a payment question
  Decimal percent{};
  int64_t per_year = 12;  // monthly where the page asks no count a year
  int64_t count = 0;      // with a term question
  PeriodicRate rate{};
  std::string_view years;  // the term as given, blanks trimmed
  bool asks_payment = false;
  bool asks_per_year = false;
  bool asks_term = false;
  bool count_given = false;  // --count in place of the years
};

// Reads the principal (or the amount), the payment, the rate, the payments
// a year and the term, those the page asks, in that order; throws
// UsageError as each reading does.
// `count`: --count, which the term question then stands aside for.
template <typename Key, typename Questions>
BankCase ReadBankCase(const Questions& q, CaseTexts texts, std::string_view count = {}) {
  const auto text = [&](Key key) { return texts[q.Index(key)]; };
  BankCase c;
  if constexpr (requires { Key::Principal; }) {
    c.principal = ReadBankAmount(q[Key::Principal], text(Key::Principal));
  } else {
    c.principal = ReadBankAmount(q[Key::Amount], text(Key::Amount));
  }
  if constexpr (requires { Key::Payment; }) {
    c.payment = ReadBankAmount(q[Key::Payment], text(Key::Payment));
    c.asks_payment = true;
  }
  c.percent = ReadBankRate(q[Key::Rate], text(Key::Rate));
  if constexpr (requires { Key::Count; }) {
    c.per_year = ReadBankPerYear(q[Key::Count], text(Key::Count));
    c.asks_per_year = true;
  }
  if constexpr (requires { Key::Term; }) {
    c.count = ReadTermCount(q[Key::Term], text(Key::Term), count, c.per_year);
    c.years = TrimBlanks(text(Key::Term));
    c.count_given = !TrimBlanks(count).empty();
    c.asks_term = true;
  }
  BankPeriodicRate(q[Key::Rate], text(Key::Rate), c.percent, c.per_year, c.rate);
  return c;
}

// The loan as given: its principal and rate, then the payment, the years
// and the payments a year where the page asks them.
std::vector<LabelledValue> LoanLines(const BankCase& c);

// "6.5 %"
std::string RateText(Decimal percent);

// The title (with " (bank method)") and its rule, the loan's lines, a rule,
// the figures' lines.
void AddBankReport(Result& result, std::string_view title, const std::vector<LabelledValue>& loan,
                   std::initializer_list<LabelledValue> figures);

// A level-payment loan (the regular payment, the mortgage summary): its
// figures, the payment under `payment_name`, each's shown text.
struct PaymentTexts {
  std::string_view payment, n, last, interest, paid;
};
PaymentTexts AddPaymentFigures(Result& result, std::string_view payment_name,
                               const PaymentFigures& figures);
// Its report, the payment labelled `payment_label`, the contract's lines
// among the loan's.
void AddPaymentReport(Result& result, std::string_view title, const BankCase& c,
                      const Contract& contract, std::string_view payment_label,
                      const PaymentTexts& f);
// The loan at its level payment.
Loan LevelLoan(const BankCase& c);
// The figures of a loan with a balloon or payments due at the start: the
// level payment for them, then the rows as the contract writes them.
PaymentFigures ContractPaymentFigures(const BankCase& c, const Contract& contract);
// The loan's terms as its contract writes them.
Terms ContractTerms(const BankCase& c, const Contract& contract);

// A calculation of a level-payment loan, read by the questions of `Key`:
// its figures the loan's, in one step or in two (LoanSteps).
struct LevelPaymentNames {
  std::string_view payment_name;   // "regular_payment"
  std::string_view title;          // "Regular Loan Payments"
  std::string_view payment_label;  // "Regular payment"
  size_t home_at = 0;              // where a home's costs start among the options
};

// The contract's options follow the page's questions; a home's costs
// (cli/bank/home_costs.h) follow those: with any of them the principal may
// be --value less --down, and their figures and lines follow the loan's.
template <typename Key, const auto& kQuestions, const LevelPaymentNames& kNames>
struct LevelPaymentCalculation {
  static BankCase Read(CaseTexts texts, const Contract& contract) {
    return ReadBankCase<Key>(kQuestions, texts, contract.count);
  }
  static size_t PrincipalAt() {
    size_t i = 0;
    while (kQuestions.questions[i].name != "principal") ++i;
    return i;
  }
  // A plain loan only: a balloon, payments due at the start or a home's
  // costs are computed in one step.
  static bool ReadLoan(CaseTexts texts, LoanCase& c) {
    const Contract contract = ReadContract(texts, kQuestions.size());
    if (!contract.Plain() || ReadHomeCosts(texts, kNames.home_at)) return false;
    c = LoanCase{.loan = LevelLoan(Read(texts, contract))};
    return true;
  }
  static void Figures(const LoanCase& c, const Outcome<Totals>& rows, Result& result) {
    AddPaymentFigures(result, kNames.payment_name, ValueOrFail(PaymentFiguresOf(c.loan, rows)));
  }
  static void Compute(CaseTexts given, Result& result) {
    const std::optional<HomeCostCase> home = ReadHomeCosts(given, kNames.home_at);
    std::string principal_text;
    const std::vector<std::string_view> with_principal =
        WithHomePrincipal(given, PrincipalAt(), home, principal_text);
    const CaseTexts texts = with_principal;
    const Contract contract = ReadContract(texts, kQuestions.size());
    const BankCase c = Read(texts, contract);
    if (home) RequireMonthly(c.per_year);
    const PaymentFigures figures =
        contract.Plain() ? ValueOrFail(PaymentCalculation(c.principal, c.rate, c.count))
                         : ContractPaymentFigures(c, contract);
    const PaymentTexts f = AddPaymentFigures(result, kNames.payment_name, figures);
    if (result.with_rows) {
      AddPaymentReport(result, kNames.title, c, contract, kNames.payment_label, f);
    }
    if (home) AddHomeCosts(result, ContractTerms(c, contract), *home);
  }
  static constexpr LoanSteps kSteps{ReadLoan, Figures};
};

}  // namespace debtrix
