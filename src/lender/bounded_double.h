// Double-double numbers (about 106 bits) that carry a bound on their
// relative error, for deciding a cent or a comparison quickly when the
// figure is not too close to call. Internal to the lender's method.
//
//   Bounded x = FromInteger(3);          // exact: rel 0
//   Bounded y = Mul(x, x);               // 9, rel <= kOpError
//   Sign(Sub(...)) -> +1, -1, or 0 when the bound cannot tell
//
// The operations are the accurate double-word algorithms (sum of two double
// words: error <= 3u^2 + 13u^3; product: <= 7u^2, u = 2^-53). kOpError is
// taken far above both, and every bound is carried upward, so that a bound
// that says "settled" is always right. Values here are positive except for
// the final difference whose sign is asked.
#pragma once

#include <cmath>
#include <cstdint>

namespace debtrix::lender_detail {

// Per operation, relative (2^-100, above 7u^2 = 2^-103.2 by a margin).
constexpr double kOpError = 0x1p-100;

struct DoubleWord {
  double hi = 0;
  double lo = 0;
};

inline DoubleWord TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

inline DoubleWord FastTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product (no fused multiply-add needed).
inline DoubleWord TwoProduct(double a, double b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ca = kSplit * a;
  const double ah = ca - (ca - a);
  const double al = a - ah;
  const double cb = kSplit * b;
  const double bh = cb - (cb - b);
  const double bl = b - bh;
  const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
  return {p, e};
}

inline DoubleWord Add(DoubleWord x, DoubleWord y) {
  const DoubleWord s = TwoSum(x.hi, y.hi);
  const DoubleWord t = TwoSum(x.lo, y.lo);
  const DoubleWord v = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(v.hi, t.lo + v.lo);
}

inline DoubleWord Mul(DoubleWord x, DoubleWord y) {
  const DoubleWord c = TwoProduct(x.hi, y.hi);
  const double cross = x.hi * y.lo + x.lo * y.hi;
  return FastTwoSum(c.hi, c.lo + cross);
}

struct Bounded {
  DoubleWord v;
  double rel = 0;  // |v - exact| <= rel x |exact|
};

// (1 + a)(1 + b) - 1, rounded up enough to stay a bound.
inline double Compose(double a, double b) {
  return (a + b + a * b) * (1 + 0x1p-40);
}

// An integer below 2^106 as an exact double word.
inline Bounded FromInteger(int64_t n) {
  const double hi = static_cast<double>(n);
  const double lo = static_cast<double>(n - static_cast<int64_t>(hi));
  return {FastTwoSum(hi, lo), 0};
}

inline Bounded FromDouble(double x) {
  return {{x, 0}, 0};
}

inline Bounded Mul(const Bounded& x, const Bounded& y) {
  return {Mul(x.v, y.v), Compose(Compose(x.rel, y.rel), kOpError)};
}

// The sum of two positive values.
inline Bounded AddPositive(const Bounded& x, const Bounded& y) {
  return {Add(x.v, y.v), Compose(x.rel > y.rel ? x.rel : y.rel, kOpError)};
}

inline Bounded Twice(const Bounded& x) {
  return {{2 * x.v.hi, 2 * x.v.lo}, x.rel};
}

// The sign of x - y, or 0 when their bounds overlap.
inline int SignOfDifference(const Bounded& x, const Bounded& y) {
  const DoubleWord d = Add(x.v, DoubleWord{-y.v.hi, -y.v.lo});
  const double slack = (std::fabs(x.v.hi) * x.rel + std::fabs(y.v.hi) * y.rel) * (1 + 0x1p-30) +
                       std::fabs(d.hi) * 2 * kOpError +
                       (std::fabs(x.v.hi) + std::fabs(y.v.hi)) * 0x1p-104;
  if (d.hi > slack) return 1;
  if (-d.hi > slack) return -1;
  return 0;
}

// num / den for positive integers below 2^62: the quotient in double, then
// the remainder's share. The remainder num - q x den is formed from exact
// products (num and den are exact double words), so the result is within a
// few units in 2^-106 of the quotient.
inline Bounded Ratio(int64_t num, int64_t den) {
  const DoubleWord n = FromInteger(num).v;
  const DoubleWord d = FromInteger(den).v;
  const double q = n.hi / d.hi;
  const DoubleWord p1 = TwoProduct(q, d.hi);
  const DoubleWord p2 = TwoProduct(q, d.lo);
  // n.hi and p1.hi are within a few units of each other: their difference is exact.
  const double r = (n.hi - p1.hi) + (((n.lo - p1.lo) - p2.hi) - p2.lo);
  return {FastTwoSum(q, r / d.hi), kOpError};
}

}  // namespace debtrix::lender_detail
