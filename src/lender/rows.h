// A loan's rows, one per payment, each adding up exactly in whole cents.
//
// Row k, B the balance before it: interest = round(B x i), half up. The row
// is the last when k = N, or when B + interest <= M + extra_k; then it pays
// B + interest, its principal is B and the balance 0. Otherwise it pays
// M + extra_k, its principal is that less the interest, and the balance
// falls by the principal. A payment that does not exceed its row's interest
// (before the last row) is PaymentTooSmall. extra_k is the plan's constant
// extra plus its lumps at k.
//
//   Loan{1000000, 9 %/12, 3, 338346}:    (10,000 at 9 % for 3 months)
//     1  3383.46 = 75.00 + 3308.46   balance 6691.54
//     2  3383.46 = 50.19 + 3333.27   balance 3358.27
//     3  3383.46 = 25.19 + 3358.27   balance 0     (the last pays what is left)
//
//   RunRows(loan, plan, [&](const Row& row) { Print(row); });   // every row
//   RunRows(loan, plan, [&](const Row& row) { return row.number < 12; });  // 12 rows
// Every row satisfies interest + principal = payment and previous balance -
// principal = balance; the totals are the sums of the rows run.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "lender/decimal_text.h"
#include "lender/outcome.h"
#include "lender/periodic_rate.h"

namespace debtrix {

// The count of a loan that runs until it is repaid (at most kMaxPayments rows).
constexpr int64_t kOpenEnded = INT64_MAX;

struct Loan {
  Cents principal = 0;
  PeriodicRate rate;
  int64_t count = kOpenEnded;  // N: the last row at the latest
  Cents payment = 0;           // M
};

struct Lump {
  int64_t number = 0;  // the payment it goes with, from 1
  Cents amount = 0;
};

// Extra payments: extra with every payment, and lumps with some.
struct Plan {
  Cents extra = 0;
  std::vector<Lump> lumps;  // sorted by number, one per number (MakePlan makes them so)
};

// Sorts the lumps and adds up those with one number. OutOfRange for a
// negative amount, a number below 1, or a sum above kMaxCents.
Outcome<Plan> MakePlan(Cents extra, std::vector<Lump> lumps);

struct Row {
  int64_t number = 0;
  Cents payment = 0;
  Cents interest = 0;
  Cents principal = 0;
  // extra_k on an ordinary row; on the last row the part of its payment
  // above M, up to extra_k (0 when it pays M or less).
  Cents extra = 0;
  Cents balance = 0;
  Cents plan_extra = 0;  // extra_k as the plan gives it, on every row
};

struct Totals {
  int64_t count = 0;  // rows run
  Cents last_payment = 0;
  Cents total_interest = 0;
  Cents total_paid = 0;
  Cents balance = 0;    // after the last row run
  bool repaid = false;  // the last row run was the loan's last
};

namespace lender_detail {

// extra_k: the plan's extra and its lumps at k, next_lump the first lump
// not yet passed (the rows ask for k rising).
[[gnu::always_inline]] inline Cents ExtraAt(const Plan& plan, int64_t k, size_t& next_lump) {
  Cents extra = plan.extra;
  while (next_lump < plan.lumps.size() && plan.lumps[next_lump].number <= k) {
    if (plan.lumps[next_lump].number == k) extra += plan.lumps[next_lump].amount;
    ++next_lump;
  }
  return extra;
}

// A row run: into the totals (all but the balance), then to on_row. 1 to go
// on; 0 to stop, when the row repaid the loan or on_row returned false; -1
// when a total would pass 64 bits.
template <class AnyRow, class OnRow>
[[gnu::always_inline]] inline int TakeRow(const AnyRow& row, Totals& totals, OnRow& on_row) {
  if (__builtin_add_overflow(totals.total_interest, row.interest, &totals.total_interest) ||
      __builtin_add_overflow(totals.total_paid, row.payment, &totals.total_paid)) {
    return -1;
  }
  totals.count = row.number;
  totals.last_payment = row.payment;
  bool go_on = true;
  if constexpr (std::is_same_v<decltype(on_row(row)), bool>) {
    go_on = on_row(row);
  } else {
    on_row(row);
  }
  if (row.balance == 0) {
    totals.repaid = true;
    return 0;
  }
  return go_on ? 1 : 0;
}

}  // namespace lender_detail

// Runs the rows, calling on_row(const Row&) for each; when on_row returns
// bool, false stops after that row (the totals are then those of the rows
// run). TooManyPayments when an open-ended loan is not repaid within
// kMaxPayments rows; OutOfRange when a total would pass 64 bits.
template <class OnRow>
Outcome<Totals> RunRows(const Loan& loan, const Plan& plan, OnRow&& on_row) {
  Totals totals;
  Cents balance = loan.principal;
  size_t next_lump = 0;
  for (int64_t k = 1;; ++k) {
    const Cents extra = lender_detail::ExtraAt(plan, k, next_lump);
    Row row;
    row.number = k;
    row.plan_extra = extra;
    row.interest = PeriodInterest(balance, loan.rate);
    const Cents due = balance + row.interest;
    if (k >= loan.count || due <= loan.payment + extra) {
      row.payment = due;
      row.principal = balance;
      row.extra =
          due <= loan.payment ? 0 : (due - loan.payment < extra ? due - loan.payment : extra);
      row.balance = 0;
    } else {
      if (k >= kMaxPayments) return LenderError::TooManyPayments;
      row.payment = loan.payment + extra;
      if (row.payment <= row.interest) return LenderError::PaymentTooSmall;
      row.principal = row.payment - row.interest;
      row.extra = extra;
      row.balance = balance - row.principal;
    }
    balance = row.balance;
    const int next = lender_detail::TakeRow(row, totals, on_row);
    if (next < 0) return LenderError::OutOfRange;
    if (next == 0) break;
  }
  totals.balance = balance;
  return totals;
}

// The totals alone.
Outcome<Totals> RunRows(const Loan& loan, const Plan& plan);
Outcome<Totals> RunRows(const Loan& loan);

// The totals of the rows to row `stop` (or to the one that repays the loan,
// if sooner), as RunRows(loan, Plan{}, on_row) gives them with an on_row
// that returns row.number < stop; their balance what is left.
//   RunRowsTo(loan, 12).value.balance   // owed after the first 12 payments
Outcome<Totals> RunRowsTo(const Loan& loan, int64_t stop);

// The vectors a batch's rows go through: the widest the machine has, or
// (for tests, which hold each to RunRows) no wider than four or two doubles.
enum class Lanes { kWidest, kQuads, kPairs };

// RunRows(loans[i]) into totals[i] for each loan, several loans at a time
// (faster than one by one for a tape's many loans). totals has loans' size.
//   RunRowsBatch(loans, totals);   // totals[i] == RunRows(loans[i])
void RunRowsBatch(std::span<const Loan> loans, std::span<Outcome<Totals>> totals,
                  Lanes lanes = Lanes::kWidest);
// The same with each loan's rows run to its stop: totals[i] ==
// RunRowsTo(loans[i], stops[i]). stops has loans' size.
void RunRowsBatch(std::span<const Loan> loans, std::span<const int64_t> stops,
                  std::span<Outcome<Totals>> totals, Lanes lanes = Lanes::kWidest);

}  // namespace debtrix
