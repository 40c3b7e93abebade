#include "lender/calculations.h"

namespace debtrix {

Outcome<PaymentFigures> PaymentCalculation(Cents principal, const PeriodicRate& rate,
                                           int64_t count) {
  const Outcome<Cents> payment = RegularPayment(principal, rate, count);
  if (!payment) return payment.error;
  const Loan loan{principal, rate, count, payment.value};
  return PaymentFiguresOf(loan, RunRows(loan));
}

Outcome<PaymentFigures> PaymentFiguresOf(const Loan& loan, const Outcome<Totals>& rows) {
  if (!rows) return rows.error;
  return PaymentFigures{loan.payment, rows.value.count, rows.value.last_payment,
                        rows.value.total_interest, rows.value.total_paid};
}

Outcome<PaymentFigures> MortgageCalculation(Cents principal, Decimal rate_percent, Decimal years) {
  constexpr int64_t kMonthly = 12;
  const Outcome<PeriodicRate> rate = MakePeriodicRate(rate_percent, kMonthly);
  if (!rate) return rate.error;
  const Outcome<int64_t> count = WholePayments(years, kMonthly);
  if (!count) return count.error;
  return PaymentCalculation(principal, rate.value, count.value);
}

Outcome<LastPaymentFigures> LastPaymentCalculation(Cents principal, const PeriodicRate& rate,
                                                   int64_t count, Cents payment) {
  const Outcome<Loan> loan = LastPaymentLoan(principal, rate, count, payment);
  if (!loan) return loan.error;
  return LastPaymentFiguresOf(RunRows(loan.value));
}

Outcome<Loan> LastPaymentLoan(Cents principal, const PeriodicRate& rate, int64_t count,
                              Cents payment) {
  if (count < 1 || count > kMaxPayments) return LenderError::OutOfRange;
  return Loan{principal, rate, count, payment};
}

Outcome<LastPaymentFigures> LastPaymentFiguresOf(const Outcome<Totals>& rows) {
  if (!rows) return rows.error;
  return LastPaymentFigures{rows.value.last_payment, rows.value.count, rows.value.total_interest,
                            rows.value.total_paid};
}

Outcome<BalanceFigures> BalanceCalculation(Cents principal, const PeriodicRate& rate, Cents payment,
                                           int64_t after) {
  const Loan loan{principal, rate, kOpenEnded, payment};
  // Refused, or 0 payments: no row runs.
  if (after < 1 || after > kMaxPayments) {
    return BalanceFiguresOf(loan, after, LenderError::OutOfRange);
  }
  return BalanceFiguresOf(loan, after, RunRowsTo(loan, after));
}

Outcome<BalanceFigures> BalanceFiguresOf(const Loan& loan, int64_t after,
                                         const Outcome<Totals>& rows) {
  if (after < 0 || after > kMaxPayments) return LenderError::OutOfRange;
  if (after == 0) return BalanceFigures{0, loan.principal, 0};
  if (!rows) return rows.error;
  return BalanceFigures{rows.value.count, rows.value.balance, rows.value.total_interest};
}

Outcome<TermFigures> TermCalculation(Cents principal, const PeriodicRate& rate, Cents payment,
                                     int64_t per_year) {
  if (per_year < 1 || per_year > kMaxPayments) return LenderError::OutOfRange;
  return TermFiguresOf(RunRows(Loan{principal, rate, kOpenEnded, payment}), per_year);
}

Outcome<TermFigures> TermFiguresOf(const Outcome<Totals>& rows, int64_t per_year) {
  if (per_year < 1 || per_year > kMaxPayments) return LenderError::OutOfRange;
  if (!rows) return rows.error;
  const int64_t count = rows.value.count;
  const int64_t hundredths = (200 * count + per_year) / (2 * per_year);
  return TermFigures{count, rows.value.last_payment, hundredths, rows.value.total_interest,
                     rows.value.total_paid};
}

Outcome<AnalysisFigures> WithRowsOf(AnalysisFigures figures, const Outcome<Totals>& rows) {
  if (!rows) return rows.error;
  AddRowFigures(figures, rows.value);
  return figures;
}

void AddRowFigures(AnalysisFigures& figures, const Totals& rows) {
  figures.number_of_payments = rows.count;
  figures.last_payment = rows.last_payment;
  figures.total_paid = rows.total_paid;
  figures.total_interest = rows.total_interest;
}

Outcome<AnalysisFigures> AnalysisCalculation(const AnalysisCase& c) {
  const Outcome<AnalysisLoan> solved = SolveAnalysis(c);
  if (!solved) return solved.error;
  return WithRowsOf(solved.value.figures, RunRows(solved.value.loan));
}

Outcome<AnalysisLoan> SolveAnalysis(const AnalysisCase& c) {
  AnalysisCase solved = c;
  if (c.left_out == LeftOut::Rate) {
    const Outcome<Decimal> rate = SolveRate(c.principal, c.payment, c.count, c.per_year);
    if (!rate) return rate.error;
    solved.rate_percent = rate.value;
  }
  const Outcome<PeriodicRate> rate = MakePeriodicRate(solved.rate_percent, c.per_year);
  if (!rate) return rate.error;
  return SolveAnalysis(solved, rate.value);
}

Outcome<AnalysisLoan> SolveAnalysis(const AnalysisCase& c, const PeriodicRate& rate) {
  Outcome<AnalysisLoan> solved;
  solved.error = SolveAnalysisLoan(c, rate, solved.value.loan);
  AnalysisFigures& figures = solved.value.figures;
  figures.loan_principal = solved.value.loan.principal;
  figures.payment = solved.value.loan.payment;
  figures.interest_rate = c.rate_percent;
  return solved;
}

LenderError SolveAnalysisLoan(const AnalysisCase& c, const PeriodicRate& rate, Loan& loan) {
  loan.principal = c.principal;
  loan.rate = rate;
  loan.count = c.count;
  loan.payment = c.payment;
  switch (c.left_out) {
    case LeftOut::Principal: {
      const Outcome<Cents> principal = PresentValue(c.payment, rate, c.count);
      if (!principal) return principal.error;
      loan.principal = principal.value;
      break;
    }
    case LeftOut::Payment: {
      const Outcome<Cents> payment = RegularPayment(c.principal, rate, c.count);
      if (!payment) return payment.error;
      loan.payment = payment.value;
      break;
    }
    case LeftOut::Count:
      loan.count = kOpenEnded;
      break;
    case LeftOut::Rate:
      break;
  }
  if (loan.count != kOpenEnded && (loan.count < 1 || loan.count > kMaxPayments)) {
    return LenderError::OutOfRange;
  }
  return LenderError::None;
}

Outcome<ScheduleFigures> ScheduleFiguresOf(const Loan& loan, const Plan& plan,
                                           const Totals& planned) {
  ScheduleFigures figures{loan.payment,
                          planned.count,
                          planned.last_payment,
                          planned.total_interest,
                          planned.total_paid,
                          0,
                          0};
  if (plan.extra == 0 && plan.lumps.empty()) return figures;
  const Outcome<Totals> plain = RunRows(loan);
  if (!plain) return plain.error;
  figures.interest_saved = plain.value.total_interest - planned.total_interest;
  figures.payments_saved = plain.value.count - planned.count;
  return figures;
}

}  // namespace debtrix
