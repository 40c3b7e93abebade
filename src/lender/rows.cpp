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

Outcome<Totals> RunRows(const Loan& loan) {
  return RunRows(loan, Plan{});
}

}  // namespace debtrix
