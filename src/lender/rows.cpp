#include "lender/rows.h"

#include <algorithm>
#include <array>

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

// The totals of a loan without a plan whose row k ends it: the row's due
// is what is left with its interest. Every row before it paid M.
Outcome<Totals> LastRow(const Loan& loan, int64_t k, Cents due, uint64_t total_interest) {
  if (due > loan.payment && k < loan.count) return LenderError::TooManyPayments;
  Cents total_paid = 0;
  if (__builtin_mul_overflow(k - 1, loan.payment, &total_paid) ||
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

// An ordinary rate: below 1 a period and above 0, so that the interest is
// the fixed-point guess's one product, and the next balance waits only on it.
bool IsSmallRate(const PeriodicRate& rate) {
  return rate.num > 0 && rate.whole == 0;
}

template <bool kSmallRate>
Cents RowInterest(Cents balance, const PeriodicRate& rate) {
  if constexpr (kSmallRate) {
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(static_cast<uint64_t>(balance)) * rate.fraction +
        (static_cast<uint64_t>(1) << 63);
    if (static_cast<uint64_t>(scaled) > kNearNextCent) [[unlikely]] {
      return PeriodInterest(balance, rate);
    }
    return static_cast<Cents>(scaled >> 64);
  } else {
    return PeriodInterest(balance, rate);
  }
}

// The loop of RunRows(loan) below.
template <bool kSmallRate>
Outcome<Totals> RunPlainRows(const Loan& loan) {
  const int64_t limit = std::min(loan.count, kMaxPayments);
  const Cents payment = loan.payment;
  Cents balance = loan.principal;
  uint64_t total_interest = 0;
  for (int64_t k = 1;; ++k) {
    const Cents interest = RowInterest<kSmallRate>(balance, loan.rate);
    const Cents due = balance + interest;
    total_interest += static_cast<uint64_t>(interest);
    if (due <= payment || k >= limit) [[unlikely]] {
      return LastRow(loan, k, due, total_interest);
    }
    if (payment <= interest) [[unlikely]] {
      return LenderError::PaymentTooSmall;
    }
    balance = (balance - payment) + interest;
  }
}

// One loan of a batch in flight: the row it is at and what it has summed.
struct Lane {
  const Loan* loan = nullptr;  // none: the lane is idle
  size_t index = 0;            // its place in the batch
  int64_t k = 0;
  int64_t limit = 0;
  Cents balance = 0;
  uint64_t total_interest = 0;
};

}  // namespace

// The rows of a loan without a plan, totals alone: the general loop's rows
// with what a tape pays on every row cut to an interest, two tests and a
// subtraction. Only a row that ends the loan can bring the balance to 0;
// every row before the last pays M, so the payments' sum is made once at
// the end, and the interest's sum (never above it) is kept unsigned until
// that sum is known to fit.
Outcome<Totals> RunRows(const Loan& loan) {
  if (IsSmallRate(loan.rate)) return RunPlainRows<true>(loan);
  return RunPlainRows<false>(loan);
}

// A loan's rows wait each on the one before, so one loan keeps the machine
// waiting on its multiplier; kLanes loans at a time, a row of each in turn,
// keep it busy. A lane whose loan ends or fails takes the next loan of an
// ordinary rate; the others run alone.
void RunRowsBatch(std::span<const Loan> loans, std::span<Outcome<Totals>> totals) {
  constexpr size_t kLanes = 4;
  std::array<Lane, kLanes> lanes;
  size_t next = 0;
  // The next loan of an ordinary rate into `lane`; the rest are run at once.
  const auto refill = [&](Lane& lane) {
    lane.loan = nullptr;
    while (next < loans.size()) {
      const size_t index = next++;
      const Loan& loan = loans[index];
      if (!IsSmallRate(loan.rate)) {
        totals[index] = RunPlainRows<false>(loan);
        continue;
      }
      lane = Lane{.loan = &loan,
                  .index = index,
                  .k = 1,
                  .limit = std::min(loan.count, kMaxPayments),
                  .balance = loan.principal,
                  .total_interest = 0};
      return;
    }
  };
  size_t busy = 0;
  for (Lane& lane : lanes) {
    refill(lane);
    if (lane.loan != nullptr) ++busy;
  }
  while (busy > 0) {
    for (Lane& lane : lanes) {
      if (lane.loan == nullptr) continue;
      const Loan& loan = *lane.loan;
      const Cents interest = RowInterest<true>(lane.balance, loan.rate);
      const Cents due = lane.balance + interest;
      lane.total_interest += static_cast<uint64_t>(interest);
      if (due <= loan.payment || lane.k >= lane.limit || loan.payment <= interest) [[unlikely]] {
        totals[lane.index] = due <= loan.payment || lane.k >= lane.limit
                                 ? LastRow(loan, lane.k, due, lane.total_interest)
                                 : Outcome<Totals>(LenderError::PaymentTooSmall);
        refill(lane);
        if (lane.loan == nullptr) --busy;
        continue;
      }
      lane.balance = (lane.balance - loan.payment) + interest;
      ++lane.k;
    }
  }
}

}  // namespace debtrix
