#include "lender/rows.h"

#include <algorithm>

namespace debtrix {

Outcome<Plan> MakePlan(Cents extra, std::vector<Lump> lumps) {
  if (extra < 0 || extra > kMaxCents) return LenderError::OutOfRange;
  std::stable_sort(lumps.begin(), lumps.end(),
                   [](const Lump& a, const Lump& b) { return a.number < b.number; });
  Plan plan;
  plan.extra = extra;
  for (const Lump& lump : lumps) {
    if (lump.number < 1 || lump.amount < 0 || lump.amount > kMaxCents) {
      return LenderError::OutOfRange;
    }
    if (!plan.lumps.empty() && plan.lumps.back().number == lump.number) {
      plan.lumps.back().amount += lump.amount;
      if (plan.lumps.back().amount > kMaxCents) return LenderError::OutOfRange;
    } else {
      plan.lumps.push_back(lump);
    }
  }
  return plan;
}

Outcome<Totals> RunRows(const Loan& loan, const Plan& plan) {
  return RunRows(loan, plan, [](const Row&) {});
}

namespace {

// The loop of RunRows(loan) below; `kSmallRate` when the rate is below 1 a
// period and above 0 (every ordinary loan), so that the interest is the
// fixed-point guess's one product, and the next balance waits only on it.
template <bool kSmallRate>
Outcome<Totals> RunPlainRows(const Loan& loan) {
  const int64_t limit = std::min(loan.count, kMaxPayments);
  const Cents payment = loan.payment;
  const uint64_t fraction = loan.rate.fraction;
  Cents balance = loan.principal;
  uint64_t total_interest = 0;
  for (int64_t k = 1;; ++k) {
    Cents interest;
    if constexpr (kSmallRate) {
      const unsigned __int128 scaled =
          static_cast<unsigned __int128>(static_cast<uint64_t>(balance)) * fraction +
          (static_cast<uint64_t>(1) << 63);
      interest = static_cast<Cents>(scaled >> 64);
      if (static_cast<uint64_t>(scaled) > kNearNextCent) [[unlikely]] {
        interest = PeriodInterest(balance, loan.rate);
      }
    } else {
      interest = PeriodInterest(balance, loan.rate);
    }
    const Cents due = balance + interest;
    total_interest += static_cast<uint64_t>(interest);
    if (due <= payment || k >= limit) [[unlikely]] {
      if (due > payment && k < loan.count) return LenderError::TooManyPayments;
      Cents total_paid = 0;
      if (__builtin_mul_overflow(k - 1, payment, &total_paid) ||
          __builtin_add_overflow(total_paid, due, &total_paid)) {
        return LenderError::OutOfRange;
      }
      return Totals{.count = k,
                    .last_payment = due,
                    .total_interest = static_cast<Cents>(total_interest),
                    .total_paid = total_paid,
                    .balance = 0,
                    .repaid = true};
    }
    if (payment <= interest) [[unlikely]] {
      return LenderError::PaymentTooSmall;
    }
    balance = (balance - payment) + interest;
  }
}

}  // namespace

// The rows of a loan without a plan, totals alone: the general loop's rows
// with what a tape pays on every row cut to an interest, two tests and a
// subtraction. Only a row that ends the loan can bring the balance to 0;
// every row before the last pays M, so the payments' sum is made once at
// the end, and the interest's sum (never above it) is kept unsigned until
// that sum is known to fit.
Outcome<Totals> RunRows(const Loan& loan) {
  if (loan.rate.num > 0 && loan.rate.whole == 0) return RunPlainRows<true>(loan);
  return RunPlainRows<false>(loan);
}

}  // namespace debtrix
