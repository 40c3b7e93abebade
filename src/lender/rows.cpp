#include "lender/rows.h"

#include <algorithm>
#include <array>
#include <utility>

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
// is what is left with its interest. Every row before it paid M, and the
// rows' principal parts add up to the principal, so the interest is what
// was paid beyond it (no row need add it up).
Outcome<Totals> LastRow(const Loan& loan, int64_t k, Cents due) {
  if (due > loan.payment && k < loan.count) return LenderError::TooManyPayments;
  Cents total_paid = 0;
  if (__builtin_mul_overflow(k - 1, loan.payment, &total_paid) ||
      __builtin_add_overflow(total_paid, due, &total_paid)) {
    return LenderError::OutOfRange;
  }
  return Totals{.count = k,
                .last_payment = due,
                .total_interest = total_paid - loan.principal,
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

// Row k of a loan without a plan, from the balance before it: false while
// the loan goes on; true when the row ends it, with its totals (or its
// error) in `ended`.
template <bool kSmallRate>
bool PlainRow(const Loan& loan, int64_t k, int64_t limit, Cents& balance, Outcome<Totals>& ended) {
  const Cents interest = RowInterest<kSmallRate>(balance, loan.rate);
  const Cents due = balance + interest;
  if (due <= loan.payment || k >= limit) [[unlikely]] {
    ended = LastRow(loan, k, due);
    return true;
  }
  if (loan.payment <= interest) [[unlikely]] {
    ended = LenderError::PaymentTooSmall;
    return true;
  }
  balance = (balance - loan.payment) + interest;
  return false;
}

// The loop of RunRows(loan) below.
template <bool kSmallRate>
Outcome<Totals> RunPlainRows(const Loan& loan) {
  const int64_t limit = std::min(loan.count, kMaxPayments);
  Cents balance = loan.principal;
  Outcome<Totals> ended;
  for (int64_t k = 1; !PlainRow<kSmallRate>(loan, k, limit, balance, ended); ++k) {
  }
  return ended;
}

}  // namespace

// The rows of a loan without a plan, totals alone: the general loop's rows
// with what a tape pays on every row cut to an interest, two tests and a
// subtraction. Only a row that ends the loan can bring the balance to 0;
// every row before the last pays M, so the payments' sum is made once at
// the end, and the interest's sum from it.
Outcome<Totals> RunRows(const Loan& loan) {
  if (IsSmallRate(loan.rate)) return RunPlainRows<true>(loan);
  return RunPlainRows<false>(loan);
}

namespace {

// A loan of an ordinary rate in one lane of a batch: what its rows read
// and where it is (its balance is kept apart, in a register).
struct Lane {
  size_t index = 0;  // its place in the batch
  Cents payment = 0;
  uint64_t fraction = 0;
  int64_t k = 0;  // the row it is at
  int64_t limit = 0;
};

struct Batch {
  std::span<const Loan> loans;
  std::span<Outcome<Totals>> totals;
  size_t next = 0;  // the next loan to take

  // The next loan of an ordinary rate into the lane, from its second row:
  // its first row, and every loan of another rate, run at once. The
  // lane's rows then never fall short of their interest, since the
  // balance only falls. False when no loan is left.
  bool Refill(Lane& lane, Cents& balance) {
    while (next < loans.size()) {
      const size_t i = next++;
      const Loan& loan = loans[i];
      if (!IsSmallRate(loan.rate)) {
        totals[i] = RunRows(loan);
        continue;
      }
      lane = Lane{.index = i,
                  .payment = loan.payment,
                  .fraction = loan.rate.fraction,
                  .k = 2,
                  .limit = std::min(loan.count, kMaxPayments)};
      balance = loan.principal;
      if (!PlainRow<true>(loan, 1, lane.limit, balance, totals[i])) {
        return true;
      }
    }
    return false;
  }

  // A row whose guess does not settle its cent, or that may end the loan,
  // run in full; the lane refilled when its loan ends. Its balance after
  // the row; `live` false when no loan was left for the lane.
  [[gnu::noinline]] Cents FullRow(Lane& lane, Cents balance, bool& live) {
    if (!PlainRow<true>(loans[lane.index], lane.k, lane.limit, balance, totals[lane.index])) {
      ++lane.k;
      return balance;
    }
    live = Refill(lane, balance);
    return balance;
  }
};

}  // namespace

// A loan's rows wait each on the one before, so one loan keeps the machine
// waiting on its multiplier; kLanes loans at a time, a row of each in turn,
// keep it busy. A lane's row is the fixed-point guess and a subtraction;
// a guess that does not settle its cent, and a row that may end the loan,
// go through FullRow. Once no loan is left to refill a lane, the loans
// still in the lanes finish one by one.
void RunRowsBatch(std::span<const Loan> loans, std::span<Outcome<Totals>> totals) {
  constexpr size_t kLanes = 4;
  Batch batch{loans, totals};
  std::array<Lane, kLanes> lanes;
  std::array<bool, kLanes> live{};
  std::array<Cents, kLanes> balances{};
  bool full = true;
  for (size_t l = 0; l < kLanes; ++l) {
    live[l] = full && batch.Refill(lanes[l], balances[l]);
    full = live[l];
  }
  if (full) {
    // The balances in registers: each lane's row waits only on its own.
    std::array<Cents, kLanes> b = balances;
    const auto row = [&](size_t l, Cents& balance) {
      Lane& lane = lanes[l];
      const unsigned __int128 scaled =
          static_cast<unsigned __int128>(static_cast<uint64_t>(balance)) * lane.fraction +
          (static_cast<uint64_t>(1) << 63);
      const Cents interest = static_cast<Cents>(scaled >> 64);
      const Cents after = (balance - lane.payment) + interest;
      if (static_cast<uint64_t>(scaled) > kNearNextCent || after <= 0 || lane.k >= lane.limit)
          [[unlikely]] {
        balance = batch.FullRow(lane, balance, live[l]);
        full = full && live[l];
        return;
      }
      balance = after;
      ++lane.k;
    };
    // Every lane is live until the end of the sweep in which one empties.
    const auto sweep = [&]<size_t... kLane>(std::index_sequence<kLane...>) {
      (row(kLane, b[kLane]), ...);
    };
    while (full) sweep(std::make_index_sequence<kLanes>());
    balances = b;
  }
  for (size_t l = 0; l < kLanes; ++l) {
    if (!live[l]) continue;
    Lane& lane = lanes[l];
    while (
        !PlainRow<true>(loans[lane.index], lane.k, lane.limit, balances[l], totals[lane.index])) {
      ++lane.k;
    }
  }
}

}  // namespace debtrix
