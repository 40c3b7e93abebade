// The level payment of a loan and its inverses, decided exactly: a fast
// double-word path with a proven error bound settles the cent whenever the
// value is not within that bound of a half cent (a plain double bound
// first, the double words when it cannot tell), and exact rationals (GMP)
// settle the rest. Each path is offered alone as well, so that tests can
// hold one against the other.
//
//   i = 13/2400 (6.5 %, 12 a year), N = 360:
//   RegularPayment(40000000, i, 360)  -> 252827 (2,528.27)
//   RegularPayment(1000000, 0 %, 48)  -> 20833 (10,000 / 48 = 208.333...)
//   PresentValue(252827, i, 360)      -> 39999967 (the principal 2,528.27 repays)
//   SolveRate(14703300, 225956, 120, 12) -> {13735, 3} (13.7350 %; no trailing zeros)
//   SolveRate(100000, 800, 120, 12)   -> InconsistentData (120 x 8.00 < 1,000.00)
// With i = a/b and N payments (g = (1 + i)^N):
//   payment        M = round(P x i / (1 - g^-1))   (round(P / N) at 0 %)
//   present value  P = round(M x (1 - g^-1) / i)   (M x N at 0 %)
// round() is half up to the cent.
#pragma once

#include <cstdint>
#include <optional>

#include "lender/decimal_text.h"
#include "lender/outcome.h"
#include "lender/periodic_rate.h"

namespace debtrix {

// Both paths combined. OutOfRange for a count outside 1..kMaxPayments, a
// negative principal, or an answer above kMaxCents.
Outcome<Cents> RegularPayment(Cents principal, const PeriodicRate& rate, int64_t count);
Outcome<Cents> PresentValue(Cents payment, const PeriodicRate& rate, int64_t count);

// The rate in percent, to four decimals rounded half up, at which count
// payments of payment repay principal exactly (the root of the payment
// formula; the half-way points are decided exactly). InconsistentData when
// count x payment < principal; {0, 0} when they are equal.
Outcome<Decimal> SolveRate(Cents principal, Cents payment, int64_t count, int64_t per_year);

// A first, cheaper bound in plain doubles (rate above 0), tried before the
// fast path: the answer, or nullopt when it cannot settle the cent.
std::optional<Cents> RegularPaymentRough(Cents principal, const PeriodicRate& rate, int64_t count);

// The fast path alone (rate above 0): the answer, or nullopt when the bound
// cannot settle it (for instance at an exact half cent).
std::optional<Cents> RegularPaymentFast(Cents principal, const PeriodicRate& rate, int64_t count);
std::optional<Cents> PresentValueFast(Cents payment, const PeriodicRate& rate, int64_t count);
// The sign of PresentValue's exact (unrounded) value minus principal.
std::optional<int> ComparePresentValueFast(Cents payment, const PeriodicRate& rate, int64_t count,
                                           Cents principal);

// The exact path alone (rate above 0); answers beyond 64 bits are reported
// as nullopt.
std::optional<Cents> RegularPaymentExact(Cents principal, const PeriodicRate& rate, int64_t count);
std::optional<Cents> PresentValueExact(Cents payment, const PeriodicRate& rate, int64_t count);
int ComparePresentValueExact(Cents payment, const PeriodicRate& rate, int64_t count,
                             Cents principal);

}  // namespace debtrix
