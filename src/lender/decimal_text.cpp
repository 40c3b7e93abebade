#include "lender/decimal_text.h"

#include <cstddef>

namespace debtrix {
namespace {

constexpr int kMaxDigits = 18;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text split at its point, the whole part's commas checked and dropped.
struct DecimalParts {
  int64_t whole = 0;     // the whole part's value (valid when whole_digits <= 18)
  int whole_digits = 0;  // significant digits of the whole part
  std::string_view fraction;
  bool ok = false;
};

// The fraction after the point at `at` (or none at its end), then the
// parts' last check: a figure has digits on one side of the point at least.
DecimalParts& EndParts(DecimalParts& parts, std::string_view text, const char* at) {
  const char* const end = text.data() + text.size();
  const bool has_whole = at != text.data();
  if (at != end) {
    if (*at != '.') return parts;
    ++at;
    parts.fraction = std::string_view(at, static_cast<size_t>(end - at));
    for (; at != end; ++at) {
      if (!IsDigit(*at)) return parts;
    }
  }
  parts.ok = has_whole || !parts.fraction.empty();
  return parts;
}

// One pass over a whole part with commas: its digits (valued as they come)
// and its commas' places.
DecimalParts SplitGrouped(std::string_view text) {
  DecimalParts parts;
  const char* at = text.data();
  const char* const end = at + text.size();
  // Digits since the last comma; whether a comma was seen.
  int run = 0;
  bool grouped = false;
  for (; at != end && *at != '.'; ++at) {
    const char c = *at;
    if (IsDigit(c)) {
      ++run;
      if (parts.whole_digits == 0 && c == '0') continue;
      if (++parts.whole_digits <= kMaxDigits) parts.whole = parts.whole * 10 + (c - '0');
    } else if (c == ',' && (grouped ? run == 3 : run >= 1 && run <= 3)) {
      grouped = true;
      run = 0;
    } else {
      return parts;
    }
  }
  if (grouped && run != 3) return parts;
  return EndParts(parts, text, at);
}

// The everyday figure first: leading zeros, at most 18 more digits, then a
// point or the end. A comma, or more digits, go to SplitGrouped.
DecimalParts SplitDecimal(std::string_view text) {
  DecimalParts parts;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end && *at == '0') ++at;
  const char* const first = at;
  int64_t whole = 0;
  for (; at != end && IsDigit(*at) && at - first < kMaxDigits; ++at)
    whole = whole * 10 + (*at - '0');
  if (at != end && (*at == ',' || IsDigit(*at))) return SplitGrouped(text);
  parts.whole = whole;
  parts.whole_digits = static_cast<int>(at - first);
  return EndParts(parts, text, at);
}

}  // namespace

Outcome<Cents> ReadCents(std::string_view text) {
  return ReadCents(text, 0);
}

Outcome<Cents> ReadCents(std::string_view text, int power) {
  if (power < 0 || power > 15) return LenderError::OutOfRange;
  const DecimalParts parts = SplitDecimal(text);
  if (!parts.ok) return LenderError::NotANumber;
  const size_t places = 2 + static_cast<size_t>(power);
  if (parts.fraction.size() > places) return LenderError::TooManyDecimals;
  if (parts.whole_digits + power > 14) return LenderError::OutOfRange;
  __int128 cents = parts.whole;
  for (size_t k = 0; k < places; ++k) {
    cents = cents * 10 + (k < parts.fraction.size() ? parts.fraction[k] - '0' : 0);
  }
  if (cents > kMaxCents) return LenderError::OutOfRange;
  return static_cast<Cents>(cents);
}

Outcome<Cents> ScaleCents(Cents amount, int power) {
  if (power < 0 || power > 15 || amount < 0) return LenderError::OutOfRange;
  for (int k = 0; k < power; ++k) {
    if (amount > kMaxCents / 10) return LenderError::OutOfRange;
    amount *= 10;
  }
  if (amount > kMaxCents) return LenderError::OutOfRange;
  return amount;
}

Outcome<Decimal> ReadDecimal(std::string_view text) {
  const DecimalParts parts = SplitDecimal(text);
  if (!parts.ok) return LenderError::NotANumber;
  std::string_view fraction = parts.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  int digits = parts.whole_digits;
  Decimal d{parts.whole, 0};
  for (char c : fraction) {
    if (digits > 0 || c != '0') ++digits;
    if (digits > kMaxDigits) return LenderError::OutOfRange;
    d.digits = d.digits * 10 + (c - '0');
    ++d.scale;
  }
  if (digits > kMaxDigits) return LenderError::OutOfRange;
  return d;
}

std::string CentsText(Cents amount) {
  return DecimalText(Decimal{amount, 2}, 2);
}

std::string DecimalText(Decimal d, int places) {
  const bool negative = d.digits < 0;
  const uint64_t magnitude = static_cast<uint64_t>(d.digits);
  std::string digits = std::to_string(negative ? 0 - magnitude : magnitude);
  int scale = d.scale;
  while (scale < places) {
    digits += '0';
    ++scale;
  }
  if (static_cast<int>(digits.size()) <= scale) {
    digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
  }
  if (scale > 0) digits.insert(digits.size() - static_cast<size_t>(scale), 1, '.');
  return negative ? "-" + digits : digits;
}

Outcome<int64_t> WholeOf(Decimal d) {
  if (d.scale != 0) return LenderError::NotWholeCount;
  return d.digits;
}

Outcome<int64_t> WholePayments(Decimal years, int64_t per_year) {
  if (per_year <= 0 || per_year > kMaxPayments) return LenderError::OutOfRange;
  __int128 power = 1;
  for (int k = 0; k < years.scale; ++k) power *= 10;
  const __int128 scaled = static_cast<__int128>(years.digits) * per_year;
  if (scaled % power != 0) return LenderError::NotWholeCount;
  const __int128 count = scaled / power;
  if (count < 1 || count > kMaxPayments) return LenderError::OutOfRange;
  return static_cast<int64_t>(count);
}

}  // namespace debtrix
