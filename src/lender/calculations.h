// Each calculation by the lender's method, from figures already read
// exactly. Every figure comes from the loan's rows, so the totals are the
// rows' sums and the last payment is what the last row pays.
//
//   400,000 at 6.5 % for 30 years monthly (i = 13/2400, N = 360):
//   PaymentCalculation(40000000, i, 360)
//     -> regular 2,528.27, 360 payments, last 2,530.88, interest 510,179.81,
//        paid 910,179.81
//   TermCalculation(40000000, i, 300000, 12)
//     -> 238 payments, the last 360.69; term_years 19.83 (238 / 12, half up)
//   BalanceCalculation(40000000, i, 252827, 12) -> 12 made, 395,529.14 owed
//   AnalysisCalculation({LeftOut::Rate, 14703300, 225956, 120, {}, 12})
//     -> interest_rate {13735, 3} (13.7350 %: DecimalText(rate, 4))
#pragma once

#include <cstdint>

#include "lender/annuity.h"
#include "lender/decimal_text.h"
#include "lender/level_payment.h"
#include "lender/outcome.h"
#include "lender/periodic_rate.h"
#include "lender/rows.h"

namespace debtrix {

struct PaymentFigures {
  Cents regular_payment = 0;
  int64_t number_of_payments = 0;
  Cents last_payment = 0;
  Cents total_interest = 0;
  Cents total_paid = 0;
};

// The level payment for count payments, then its rows.
Outcome<PaymentFigures> PaymentCalculation(Cents principal, const PeriodicRate& rate,
                                           int64_t count);

// The figures of a level-payment loan from its rows' totals, RunRows(loan)
// (or a batch's), for a loan whose payment RegularPayment gave.
Outcome<PaymentFigures> PaymentFiguresOf(const Loan& loan, const Outcome<Totals>& rows);

// Monthly: the rate a year and the years, read exactly. NotWholeCount when
// years x 12 is not whole.
Outcome<PaymentFigures> MortgageCalculation(Cents principal, Decimal rate_percent, Decimal years);

struct LastPaymentFigures {
  Cents final_payment = 0;
  int64_t number_of_payments = 0;  // fewer than count when the loan is repaid early
  Cents total_interest = 0;
  Cents total_paid = 0;
};

// The given payment for count payments: what the last one must be.
Outcome<LastPaymentFigures> LastPaymentCalculation(Cents principal, const PeriodicRate& rate,
                                                   int64_t count, Cents payment);
// The same in two steps, for a batch's rows (RunRowsBatch): the loan whose
// rows give the figures (OutOfRange for a count it refuses), then the
// figures from its rows' totals.
Outcome<Loan> LastPaymentLoan(Cents principal, const PeriodicRate& rate, int64_t count,
                              Cents payment);
Outcome<LastPaymentFigures> LastPaymentFiguresOf(const Outcome<Totals>& rows);

struct BalanceFigures {
  int64_t payments_made = 0;  // fewer than asked when the loan is repaid sooner
  Cents remaining_balance = 0;
  Cents interest_paid = 0;  // the interest of the payments made
};

// The balance after `after` payments of payment (0 leaves the principal).
Outcome<BalanceFigures> BalanceCalculation(Cents principal, const PeriodicRate& rate, Cents payment,
                                           int64_t after);
// The same from the totals of RunRowsTo(loan, after) (or a batch's), for
// the open-ended loan of the payment: after is refused, and 0 leaves the
// principal, whatever the rows (none need run).
Outcome<BalanceFigures> BalanceFiguresOf(const Loan& loan, int64_t after,
                                         const Outcome<Totals>& rows);

struct TermFigures {
  int64_t number_of_payments = 0;  // every payment; the last one no larger than payment
  Cents last_payment = 0;
  int64_t term_years_hundredths = 0;  // count / per_year in hundredths, rounded half up
  Cents total_interest = 0;
  Cents total_paid = 0;
};

// How many payments of payment repay the loan.
Outcome<TermFigures> TermCalculation(Cents principal, const PeriodicRate& rate, Cents payment,
                                     int64_t per_year);
// The same from the totals of the open-ended loan's rows,
// RunRows(Loan{principal, rate, kOpenEnded, payment}) (or a batch's).
Outcome<TermFigures> TermFiguresOf(const Outcome<Totals>& rows, int64_t per_year);

enum class LeftOut { Principal, Payment, Count, Rate };

struct AnalysisCase {
  LeftOut left_out = LeftOut::Payment;
  Cents principal = 0;  // the given figures; the one left out is ignored
  Cents payment = 0;
  int64_t count = 0;
  Decimal rate_percent;
  int64_t per_year = 12;
};

struct AnalysisFigures {
  Cents loan_principal = 0;
  Cents payment = 0;
  int64_t number_of_payments = 0;  // the rows' count
  Decimal interest_rate;           // percent; four decimals at most
  Cents last_payment = 0;
  Cents total_paid = 0;
  Cents total_interest = 0;
};

// Solves for the figure left out, then runs the rows at the four figures:
//   principal  round(M x (1 - (1 + i)^-N) / i), M x N at 0 %
//   payment    as PaymentCalculation
//   count      as TermCalculation counts it
//   rate       the exact root rounded half up to 4 decimals; InconsistentData
//              when N x M < P
Outcome<AnalysisFigures> AnalysisCalculation(const AnalysisCase& c);

// The same in two steps, for a batch's rows: the figures solved and the
// loan of the four figures (its errors AnalysisCalculation's before its
// rows), then WithRowsOf(solved.figures, RunRows(solved.loan)).
struct AnalysisLoan {
  AnalysisFigures figures;  // without the rows' figures
  Loan loan;
};
Outcome<AnalysisLoan> SolveAnalysis(const AnalysisCase& c);
// The same at the case's rate (its rate_percent, the rate solved when it is
// the one left out), made already: MakePeriodicRate(c.rate_percent, c.per_year).
Outcome<AnalysisLoan> SolveAnalysis(const AnalysisCase& c, const PeriodicRate& rate);
// Its loan alone, written into `loan` (a tape solves one for each record,
// where the record's case keeps it); the figures solved are its principal
// and payment.
LenderError SolveAnalysisLoan(const AnalysisCase& c, const PeriodicRate& rate, Loan& loan);

// The same with a balloon owed with the last payment, or payments due at
// the start, by LevelPresentValue, LevelPayment and SolveLevelRate (no rate
// when N x M + B < P), the rows by RunTerms. The count left out is
// OutOfRange with a balloon (no count leaves one), and is the rows until
// repaid without.
//   200,000 at 6 % for 30 years with a 50,000 balloon: payment 1,149.33,
//   the last 51,145.42; 1,149.33 repays 200,000.70; the rate 6 %.
Outcome<AnalysisFigures> AnalysisCalculation(const AnalysisCase& c, Cents balloon, Due due);

struct ScheduleFigures {
  Cents monthly_payment = 0;  // the regular payment, whatever the count a year
  int64_t payments_made = 0;
  Cents last_payment = 0;
  Cents total_interest = 0;
  Cents total_paid = 0;
  // Against the same loan without the plan (0 without one).
  Cents interest_saved = 0;
  int64_t payments_saved = 0;
};

// The level payment for count payments, then the rows with the plan, each
// passed to on_row(const Row&).
template <class OnRow>
Outcome<ScheduleFigures> ScheduleCalculation(Cents principal, const PeriodicRate& rate,
                                             int64_t count, const Plan& plan, OnRow&& on_row);

// ---------------------------------------------------------------------------

Outcome<ScheduleFigures> ScheduleFiguresOf(const Loan& loan, const Plan& plan,
                                           const Totals& planned);

// The figures solved, with the count, the last payment and the totals of
// their rows.
Outcome<AnalysisFigures> WithRowsOf(AnalysisFigures figures, const Outcome<Totals>& rows);
// The same figures of the rows put into `figures` (a tape's, in place).
void AddRowFigures(AnalysisFigures& figures, const Totals& rows);

template <class OnRow>
Outcome<ScheduleFigures> ScheduleCalculation(Cents principal, const PeriodicRate& rate,
                                             int64_t count, const Plan& plan, OnRow&& on_row) {
  const Outcome<Cents> payment = RegularPayment(principal, rate, count);
  if (!payment) return payment.error;
  const Loan loan{principal, rate, count, payment.value};
  const Outcome<Totals> planned = RunRows(loan, plan, on_row);
  if (!planned) return planned.error;
  return ScheduleFiguresOf(loan, plan, planned.value);
}

}  // namespace debtrix
