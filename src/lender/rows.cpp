#include "lender/rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// The totals of a loan without a plan stopped after row k, which paid M and
// left `balance`: every row paid M, and their principal parts are what the
// balance fell by, so the interest is what was paid beyond that.
Outcome<Totals> StoppedRow(const Loan& loan, int64_t k, Cents balance) {
  Cents total_paid = 0;
  if (__builtin_mul_overflow(k, loan.payment, &total_paid)) return LenderError::OutOfRange;
  return Totals{.count = k,
                .last_payment = loan.payment,
                .total_interest = total_paid - (loan.principal - balance),
                .total_paid = total_paid,
                .balance = balance,
                .repaid = false};
}

// The row the rows of a loan stop at, at the latest: its count's last, the
// longest count, or the row asked for.
int64_t RowLimit(const Loan& loan, int64_t stop) {
  return std::min({loan.count, kMaxPayments, std::max<int64_t>(stop, 1)});
}

// Row k of a loan without a plan, from the balance before it: false while
// the loan goes on; true when the row ends it, with its totals (or its
// error) in `ended`. The rows stop after row `stop` (kOpenEnded for none),
// which limit is at most.
template <bool kSmallRate>
bool PlainRow(const Loan& loan, int64_t k, int64_t limit, int64_t stop, Cents& balance,
              Outcome<Totals>& ended) {
  const Cents interest = RowInterest<kSmallRate>(balance, loan.rate);
  const Cents due = balance + interest;
  if (due <= loan.payment || k >= limit) [[unlikely]] {
    // The row asked for, which neither repays the loan nor is its last.
    if (k >= stop && due > loan.payment && k < loan.count && k < kMaxPayments) {
      if (loan.payment <= interest) {
        ended = LenderError::PaymentTooSmall;
      } else {
        ended = StoppedRow(loan, k, (balance - loan.payment) + interest);
      }
      return true;
    }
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

// The loop of RunRows(loan) and RunRowsTo below.
template <bool kSmallRate>
Outcome<Totals> RunPlainRows(const Loan& loan, int64_t stop) {
  const int64_t limit = RowLimit(loan, stop);
  Cents balance = loan.principal;
  Outcome<Totals> ended;
  for (int64_t k = 1; !PlainRow<kSmallRate>(loan, k, limit, stop, balance, ended); ++k) {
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
  return RunRowsTo(loan, kOpenEnded);
}

Outcome<Totals> RunRowsTo(const Loan& loan, int64_t stop) {
  if (IsSmallRate(loan.rate)) return RunPlainRows<true>(loan, stop);
  return RunPlainRows<false>(loan, stop);
}

namespace {

// A loan of an ordinary rate in one lane of a batch: what its rows read
// and where it is (its balance is kept apart, in a register).
struct Lane {
  size_t index = 0;  // its place in the batch
  Cents payment = 0;
  double rate = 0;  // num / den, rounded three times on the way
  int64_t k = 0;    // the row it is at
  int64_t limit = 0;
  int64_t stop = kOpenEnded;
};

// The largest first interest of a loan in a lane, in cents.
constexpr double kLaneInterest = 0x1p38;

struct Batch {
  std::span<const Loan> loans;
  std::span<const int64_t> stops;  // empty for none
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
      const int64_t stop = stops.empty() ? kOpenEnded : stops[i];
      const double rate = static_cast<double>(loan.rate.num) / static_cast<double>(loan.rate.den);
      if (!IsSmallRate(loan.rate) ||
          !(static_cast<double>(loan.principal) * rate < kLaneInterest)) {
        totals[i] = RunRowsTo(loan, stop);
        continue;
      }
      lane = Lane{.index = i,
                  .payment = loan.payment,
                  .rate = rate,
                  .k = 2,
                  .limit = RowLimit(loan, stop),
                  .stop = stop};
      balance = loan.principal;
      if (!PlainRow<true>(loan, 1, lane.limit, stop, balance, totals[i])) {
        return true;
      }
    }
    return false;
  }

  // A row whose guess does not settle its cent, or that may end the loan,
  // run in full; the lane refilled when its loan ends. Its balance after
  // the row; `live` false when no loan was left for the lane.
  [[gnu::noinline]] Cents FullRow(Lane& lane, Cents balance, bool& live) {
    if (!PlainRow<true>(loans[lane.index], lane.k, lane.limit, lane.stop, balance,
                        totals[lane.index])) {
      ++lane.k;
      return balance;
    }
    live = Refill(lane, balance);
    return balance;
  }
};

}  // namespace

// A loan's rows wait each on the one before, so one loan keeps the machine
// waiting on its arithmetic; many loans at a time, a row of each in turn,
// keep it busy, in vectors of doubles (eight to a vector where the machine
// has them, four or two otherwise). A lane's row is a guess at its interest
// and a subtraction; a guess too close to a half cent to settle it, and a
// row that may end the loan or be the last asked for, go through FullRow in
// whole cents.
//
// Why the guess is exact when it settles: the balance B is a whole number
// of cents below 2^50 and the rate r is num / den with its terms and their
// quotient rounded, so the product p = B x r as rounded is within
// 4.01 x 2^-53 of x = B x num / den, relatively; a lane takes only loans
// whose first interest is below 2^38 cents (the balance only falls), so
// |p - x| < 2^-12.9. Rounding p to its nearest whole n (ties to even) is
// exact, and p - n is exact too. When |p - n| < 1/2 - 2^-12, x lies within
// 1/2 of n, so n is x rounded, halves up or any other way. Every other
// figure of the row is a whole number below 2^53, held exactly.
namespace {

constexpr double kSettles = 0.5 - 0x1p-12;

// Each kit gives a vector of kWidth doubles and one row of its lanes: the
// balances after it, and a mask (Stop) of the lanes whose guess does not
// settle or whose balance may be paid off (after <= 0); whether any lane of
// its vectors' masks is set, and one mask's lanes as bits (for the rare row
// that stops the vectors).

// Two doubles to a vector, wherever GCC's vectors go.
struct PairKit {
  using Vector = double __attribute__((vector_size(16)));
  using Stop = int64_t __attribute__((vector_size(16)));
  static constexpr size_t kWidth = 2;
  static constexpr size_t kVectors = 8;

  static void Row(const Vector& b, const Vector& rate, const Vector& payment, Vector& after,
                  Stop& stop) {
    const Vector p = b * rate;
    // Adding 2^52 leaves no bits below the units (0 <= p < 2^51), and
    // taking it off is exact.
    const Vector n = (p + 0x1p52) - 0x1p52;
    const Vector d = (Vector)((Stop)(p - n) & (Stop{} + INT64_MAX));
    after = (b - payment) + n;
    stop = (d >= kSettles) | (after <= 0);
  }
  static bool Any(const Stop (&stop)[kVectors]) {
    Stop any = stop[0];
    for (size_t v = 1; v < kVectors; ++v) any |= stop[v];
    return (any[0] | any[1]) != 0;
  }
  static uint64_t Bits(const Stop& stop) { return (stop[0] & 1) | ((stop[1] & 1) << 1); }
};

#if defined(__x86_64__) && defined(__GNUC__)
// Four to a vector.
struct QuadKit {
  using Vector = __m256d;
  using Stop = __m256d;
  static constexpr size_t kWidth = 4;
  static constexpr size_t kVectors = 4;

  [[gnu::target("avx2")]] static void Row(const Vector& b, const Vector& rate,
                                          const Vector& payment, Vector& after, Stop& stop) {
    const __m256d p = _mm256_mul_pd(b, rate);
    const __m256d n = _mm256_round_pd(p, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d d = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(p, n));
    after = _mm256_add_pd(_mm256_sub_pd(b, payment), n);
    stop = _mm256_or_pd(_mm256_cmp_pd(d, _mm256_set1_pd(kSettles), _CMP_GE_OQ),
                        _mm256_cmp_pd(after, _mm256_setzero_pd(), _CMP_LE_OQ));
  }
  [[gnu::target("avx2")]] static bool Any(const Stop (&stop)[kVectors]) {
    __m256d any = stop[0];
    for (size_t v = 1; v < kVectors; ++v) any = _mm256_or_pd(any, stop[v]);
    return !_mm256_testz_pd(any, any);
  }
  [[gnu::target("avx2")]] static uint64_t Bits(const Stop& stop) {
    return static_cast<uint64_t>(_mm256_movemask_pd(stop));
  }
};

// Eight to a vector: three vectors, 24 lanes, kept this machine's
// arithmetic busiest (16 and 32 lanes ran 10 % slower).
struct OctKit {
  using Vector = __m512d;
  using Stop = __mmask8;
  static constexpr size_t kWidth = 8;
  static constexpr size_t kVectors = 3;

  [[gnu::target("avx512f")]] static void Row(const Vector& b, const Vector& rate,
                                             const Vector& payment, Vector& after, Stop& stop) {
    const __m512d p = _mm512_mul_pd(b, rate);
    // The masked form, all lanes on, has no undefined source vector.
    const __m512d n =
        _mm512_mask_roundscale_pd(p, 0xff, p, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512d d = _mm512_abs_pd(_mm512_sub_pd(p, n));
    after = _mm512_add_pd(_mm512_sub_pd(b, payment), n);
    stop = _mm512_cmp_pd_mask(d, _mm512_set1_pd(kSettles), _CMP_GE_OQ) |
           _mm512_cmp_pd_mask(after, _mm512_setzero_pd(), _CMP_LE_OQ);
  }
  static bool Any(const Stop (&stop)[kVectors]) {
    Stop any = stop[0];
    for (size_t v = 1; v < kVectors; ++v) any |= stop[v];
    return any != 0;
  }
  static uint64_t Bits(const Stop& stop) { return stop; }
};
#endif

// The batch's rows, Kit::kVectors x Kit::kWidth lanes. The vectors run
// every lane's row while every guess settles and no loan may end; then only
// the lanes that stopped them run their row in full (the others run theirs
// again in the vectors, the same figures). A lane whose loan is done and
// finds none to take is parked: balance 1, payment and rate 0, so that its
// rows settle and never end, until every lane is.
template <class Kit>
[[gnu::always_inline]] inline void RunLanes(Batch& batch) {
  using Vector = typename Kit::Vector;
  constexpr size_t kWidth = Kit::kWidth;
  constexpr size_t kVectors = Kit::kVectors;
  constexpr size_t kLanes = kWidth * kVectors;
  Lane lanes[kLanes];  // a plain array: GCC 12 misreads a std::array here as out of bounds
  // The vectors' rows run so far, the same for every lane: a lane's row is
  // rows + offset, and it reaches its limit's row (RowLimit) when rows is `last`.
  int64_t rows = 0;
  std::array<int64_t, kLanes> offset{}, last{};
  Vector b[kVectors], payments[kVectors], rates[kVectors];
  size_t lanes_live = 0;
  // The lane's figures into the vectors, after its row k ran in full (or
  // it was parked).
  const auto load = [&](size_t l, bool live, Cents balance) {
    Lane& lane = lanes[l];
    b[l / kWidth][l % kWidth] = live ? static_cast<double>(balance) : 1;
    payments[l / kWidth][l % kWidth] = live ? static_cast<double>(lane.payment) : 0;
    rates[l / kWidth][l % kWidth] = live ? lane.rate : 0;
    offset[l] = lane.k - rows;
    last[l] = live ? lane.limit - offset[l] : INT64_MAX;
    if (!live) --lanes_live;
  };
  // The lane's row in full, whole cents.
  const auto full_row = [&](size_t l) {
    Lane& lane = lanes[l];
    lane.k = rows + offset[l];
    bool live = true;
    const Cents balance = batch.FullRow(lane, static_cast<Cents>(b[l / kWidth][l % kWidth]), live);
    load(l, live, balance);
  };
  for (size_t l = 0; l < kLanes; ++l) {
    Cents balance = 0;
    const bool live = batch.Refill(lanes[l], balance);
    ++lanes_live;
    load(l, live, balance);
  }
  while (lanes_live > 0) {
    // No lane's row before `until` can be its last by its count.
    const int64_t until = *std::min_element(last.begin(), last.end());
    for (; rows < until; ++rows) {
      Vector after[kVectors];
      typename Kit::Stop stop[kVectors];
      for (size_t v = 0; v < kVectors; ++v)
        Kit::Row(b[v], rates[v], payments[v], after[v], stop[v]);
      if (Kit::Any(stop)) [[unlikely]] {
        for (size_t v = 0; v < kVectors; ++v) {
          for (uint64_t bits = Kit::Bits(stop[v]); bits != 0; bits &= bits - 1) {
            full_row(kWidth * v + static_cast<size_t>(std::countr_zero(bits)));
          }
        }
        break;
      }
      for (size_t v = 0; v < kVectors; ++v) b[v] = after[v];
    }
    for (size_t l = 0; l < kLanes; ++l) {
      if (last[l] == rows) full_row(l);
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx512f")]] void RunOctLanes(Batch& batch) {
  RunLanes<OctKit>(batch);
}

[[gnu::target("avx2")]] void RunQuadLanes(Batch& batch) {
  RunLanes<QuadKit>(batch);
}
#endif

void RunPairLanes(Batch& batch) {
  RunLanes<PairKit>(batch);
}

}  // namespace

void RunRowsBatch(std::span<const Loan> loans, std::span<Outcome<Totals>> totals, Lanes lanes) {
  RunRowsBatch(loans, {}, totals, lanes);
}

void RunRowsBatch(std::span<const Loan> loans, std::span<const int64_t> stops,
                  std::span<Outcome<Totals>> totals, Lanes lanes) {
  Batch batch{loans, stops, totals};
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool kOct = __builtin_cpu_supports("avx512f");
  static const bool kQuad = __builtin_cpu_supports("avx2");
  if (lanes == Lanes::kWidest && kOct) {
    RunOctLanes(batch);
  } else if (lanes != Lanes::kPairs && kQuad) {
    RunQuadLanes(batch);
  } else {
    RunPairLanes(batch);
  }
#else
  (void)lanes;
  RunPairLanes(batch);
#endif
}

}  // namespace debtrix
