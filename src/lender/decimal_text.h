// Exact readings of the figures a loan is given in: amounts in whole cents,
// rates and years as exact decimals. Nothing passes through binary floating
// point, so "0.1" is one tenth and "6.5" is sixty-five tenths.
//
//   ReadCents("400000")       -> 40000000      ReadCents("1,234.5") -> 123450
//   ReadCents(".05")          -> 5             ReadCents("12.")     -> 1200
//   ReadCents("1.005")        -> TooManyDecimals
//   ReadCents("12,34")        -> NotANumber (commas only between groups of three)
//   ScaleCents(250, 3)        -> 250000 (2.50k is 2,500.00)
//   ReadDecimal("6.50")       -> {65, 1}       ReadDecimal("0.125") -> {125, 3}
//   WholePayments({14, 1}, 12) -> NotWholeCount (1.4 years x 12 is 16.8)
//   WholePayments({25, 2}, 12) -> 3
// Signs, blanks and exponents are not part of any figure here: the caller
// trims, and a multiplier suffix such as "k" is the caller's to take off
// before reading and to apply with ScaleCents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lender/outcome.h"

namespace debtrix {

using Cents = int64_t;

// The largest amount reckoned: ten trillion, so that every product of an
// amount and a rate fits 128-bit integers with room to spare.
constexpr Cents kMaxCents = 1'000'000'000'000'000;
// The longest loan reckoned, in payments.
constexpr int64_t kMaxPayments = 1'000'000;

// digits / 10^scale, with no trailing zero after the point (scale >= 0).
struct Decimal {
  int64_t digits = 0;
  int scale = 0;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

// Digits with optional thousands commas (1-3 digits, then groups of three),
// an optional point and at most two decimals, at most kMaxCents.
Outcome<Cents> ReadCents(std::string_view text);

// amount x 10^power exactly (power 0-15), at most kMaxCents.
Outcome<Cents> ScaleCents(Cents amount, int power);

// The text's figure x 10^power in cents, for a figure written with a
// multiplier (power 3 for "k", 6 for "M"): up to 2 + power decimals, so
// that the product is still whole cents.
//   ReadCents("2.5", 3) -> 250000   ReadCents("1.00001", 3) -> TooManyDecimals
//   ReadCents("1.00501", 3) -> 100501 (1,005.01)
Outcome<Cents> ReadCents(std::string_view text, int power);

// Digits as ReadCents takes them, any number of decimals, at most 18
// significant digits.
Outcome<Decimal> ReadDecimal(std::string_view text);

// A decimal that is a whole number: {120, 0} -> 120, {125, 1} -> NotWholeCount.
Outcome<int64_t> WholeOf(Decimal d);

// Plain texts for output, exact:
//   CentsText(252827) -> "2528.27"   CentsText(5) -> "0.05"
//   DecimalText({13735, 3}, 4) -> "13.7350"   DecimalText({65, 1}, 0) -> "6.5"
// (DecimalText never drops digits: places is the least number of decimals.)
std::string CentsText(Cents amount);
std::string DecimalText(Decimal d, int places);

// years x per_year as a count of payments, which must be whole and between 1
// and kMaxPayments.
Outcome<int64_t> WholePayments(Decimal years, int64_t per_year);

}  // namespace debtrix
