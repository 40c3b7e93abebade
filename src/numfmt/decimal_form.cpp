#include "numfmt/decimal_form.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "numfmt/general_paths.h"
#include "numfmt/real_decimal.h"
#include "numfmt/short_decimal_form.h"
#include "numfmt/wide_integer.h"

namespace debtrix {
namespace {

// floor(n x log10(2)), exact for |n| up to 1650.
int FloorLog10Pow2(int n) {
  if (n >= 0) return (n * 78913) >> 18;
  return -((-n * 78913) >> 18) - 1;  // n x log10(2) is never whole for n != 0
}

std::string DigitsOf(uint64_t n) {
  char buffer[20];
  int at = 20;
  do {
    buffer[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return std::string(buffer + at, buffer + 20);
}

// A figure's magnitude in parts: |x| = significand x 2^(binary_exponent -
// bits), the significand holding exactly `bits` bits, so 2^(binary_exponent
// - 1) <= |x| < 2^binary_exponent.
struct BinaryParts {
  bool negative = false;
  uint64_t significand = 0;  // 0 for zero
  int bits = 0;
  int binary_exponent = 0;
};

BinaryParts PartsOf(Real x) {
  if (x.IsZero()) return BinaryParts{};
  // Every Real is exactly a normal double; its 24 significant bits sit at the
  // top of the double's 53.
  const uint64_t bits = std::bit_cast<uint64_t>(x.ToDouble());
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t significand = ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) >> 29;
  return BinaryParts{(bits >> 63) != 0, significand, 24, biased - 1022};
}

BinaryParts PartsOf(const LongReal& x) {
  if (x.IsZero()) return BinaryParts{};
  return BinaryParts{x.negative(), x.significand(), LongReal::kSignificandBits,
                     x.exponent() + LongReal::kSignificandBits};
}

// The decimal form's number: N x 10^exponent.
struct DecimalParts {
  uint64_t whole = 0;
  int exponent = 0;
};

// k is the largest whole number with 2^(E-1) x 10^k < 10 x 2^bits.
int DecimalScale(const BinaryParts& x) {
  // 2^(E-1) x 10^(k-1) < 2^bits  <=>  k - 1 < (bits - E + 1) x log10(2).
  const int n = x.bits - x.binary_exponent + 1;
  return (n == 0 ? -1 : FloorLog10Pow2(n)) + 1;
}

// N = |x| x 10^k rounded to a whole number, ties to even, formed exactly.
DecimalParts WideDecimalParts(const BinaryParts& x) {
  const int k = DecimalScale(x);
  // Twice the scaled value, floored, plus a sticky bit: enough to round once.
  // The widest case is a 56-bit significand times 10^57 (under 2^246).
  WideUint<4> scaled(x.significand);
  if (k > 0) scaled.MulPow10(k);
  const int shift = x.binary_exponent - x.bits + 1;
  bool sticky = false;
  if (shift >= 0) {
    scaled.ShiftLeft(shift);
  } else {
    sticky = scaled.ShiftRightSticky(-shift);
  }
  if (k < 0) sticky |= scaled.DivPow10(-k);

  const bool half = scaled.IsOdd();
  scaled.ShiftRightSticky(1);
  uint64_t whole = scaled.Low64();  // below 20 x 2^56, so it fits
  if (half && (sticky || (whole & 1) != 0)) ++whole;
  return DecimalParts{whole, -k};
}

// 10^k for k = 0 to 38.
constexpr std::array<unsigned __int128, 39> kWidePowersOfTen = [] {
  std::array<unsigned __int128, 39> powers{};
  unsigned __int128 p = 1;
  for (unsigned __int128& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The same in 128 bits where the scaled value fits them: k from 0 up to
// where significand x 10^k stays within 126 bits (a Real below about 3 x 10^8
// and above 10^-23, a LongReal below about 7 x 10^17 and above 10^-5); the
// wide way for the rest.
DecimalParts FastDecimalParts(const BinaryParts& x) {
  const int k = DecimalScale(x);
  const int most_k = x.bits <= 24 ? 30 : 21;  // 10^30 < 2^100, 10^21 < 2^70
  if (k < 0 || k > most_k) return WideDecimalParts(x);
  unsigned __int128 scaled = static_cast<unsigned __int128>(x.significand) * kWidePowersOfTen[k];
  // Here 2^(E-1) < 10 x 2^bits, so a left shift is at most 5 bits.
  const int shift = x.binary_exponent - x.bits + 1;
  bool sticky = false;
  if (shift >= 0) {
    scaled <<= shift;
  } else {
    sticky = (scaled & ((static_cast<unsigned __int128>(1) << -shift) - 1)) != 0;
    scaled >>= -shift;
  }
  const bool half = (scaled & 1) != 0;
  uint64_t whole = static_cast<uint64_t>(scaled >> 1);
  if (half && (sticky || (whole & 1) != 0)) ++whole;
  return DecimalParts{whole, -k};
}

// The same for a LongReal where 10^k fits 64 bits and the point falls within
// the low word of the product (a figure from about 10^-3 to 2^56): one
// 64-bit product, rounded by one carry. The rest the 128-bit way.
DecimalParts LongDecimalParts(const BinaryParts& x) {
  const int k = DecimalScale(x);
  // The bits below the point, and the half below them: 1 to 64 of them.
  const int dropped_bits = x.bits - x.binary_exponent;
  if (k < 0 || k > 19 || dropped_bits < 1 || dropped_bits > 64) return FastDecimalParts(x);
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(x.significand) * kPowersOfTen[static_cast<size_t>(k)];
  const uint64_t kept = static_cast<uint64_t>(scaled >> dropped_bits);
  const uint64_t dropped = static_cast<uint64_t>(scaled) << (64 - dropped_bits);
  return DecimalParts{LongReal::RoundUpOnLow(kept, dropped), -k};
}

DecimalForm FormOf(const BinaryParts& x, const DecimalParts& parts) {
  DecimalForm form;
  form.sign = x.negative ? '-' : ' ';
  form.digits = DigitsOf(parts.whole);
  form.exponent = parts.exponent;
  return form;
}

ShortDecimalForm ShortFormOf(const BinaryParts& x, const DecimalParts& parts) {
  ShortDecimalForm form;
  form.sign = x.negative ? '-' : ' ';
  form.digits.AssignWhole(parts.whole);
  form.exponent = parts.exponent;
  return form;
}

}  // namespace

// The decimal form of a figure: its binary parts, their decimal digits by
// `Digits`, written out by `Write`.
template <typename Form, DecimalParts (*Digits)(const BinaryParts&),
          Form (*Write)(const BinaryParts&, const DecimalParts&), typename X>
Form FormOfFigure(const X& x) {
  if (x.IsZero()) return Form{};
  const BinaryParts parts = PartsOf(x);
  return Write(parts, Digits(parts));
}

DecimalForm ToDecimalForm(Real x) {
  return FormOfFigure<DecimalForm, FastDecimalParts, FormOf>(x);
}
DecimalForm ToDecimalForm(const LongReal& x) {
  return FormOfFigure<DecimalForm, LongDecimalParts, FormOf>(x);
}
DecimalForm ToDecimalFormGeneral(Real x) {
  return FormOfFigure<DecimalForm, WideDecimalParts, FormOf>(x);
}
DecimalForm ToDecimalFormGeneral(const LongReal& x) {
  return FormOfFigure<DecimalForm, WideDecimalParts, FormOf>(x);
}
ShortDecimalForm ToShortDecimalForm(Real x) {
  return FormOfFigure<ShortDecimalForm, FastDecimalParts, ShortFormOf>(x);
}
ShortDecimalForm ToShortDecimalForm(const LongReal& x) {
  return FormOfFigure<ShortDecimalForm, LongDecimalParts, ShortFormOf>(x);
}

template <DecimalParts (*Digits)(const BinaryParts&), typename X>
DecimalNumber NumberOf(const X& x) {
  if (x.IsZero()) return DecimalNumber{};
  const BinaryParts parts = PartsOf(x);
  const DecimalParts decimal = Digits(parts);
  return DecimalNumber{parts.negative, decimal.whole, decimal.exponent};
}

DecimalNumber ToDecimalNumber(Real x) {
  return NumberOf<FastDecimalParts>(x);
}
DecimalNumber ToDecimalNumber(const LongReal& x) {
  return NumberOf<LongDecimalParts>(x);
}

DecimalForm ToDecimalForm(int whole) {
  DecimalForm form;
  if (whole < 0) form.sign = '-';
  const int64_t wide = whole;
  form.digits = DigitsOf(static_cast<uint64_t>(wide < 0 ? -wide : wide));
  return form;
}

ShortDecimalForm ToShortDecimalForm(int whole) {
  ShortDecimalForm form;
  if (whole < 0) form.sign = '-';
  const int64_t wide = whole;
  form.digits.AssignWhole(static_cast<uint64_t>(wide < 0 ? -wide : wide));
  return form;
}

namespace {

// The digit steps of the rounding, for either digit buffer.
void KeepFirst(std::string& digits, const std::string& from, size_t n) {
  digits.assign(from, 0, n);
}
void KeepFirst(ShortDigits& digits, const ShortDigits& from, size_t n) {
  digits.AssignPrefix(from, n);
}
void Shorten(std::string& digits, size_t n) {
  digits.resize(n);
}
void Shorten(ShortDigits& digits, size_t n) {
  digits.Shorten(n);
}
void OnlyDigit(std::string& digits, char c) {
  digits.assign(1, c);
}
void OnlyDigit(ShortDigits& digits, char c) {
  digits.AssignOne(c);
}

template <typename Form>
Form RoundDigits(const Form& form, int n) {
  const int length = static_cast<int>(form.digits.size());
  // With n below 0 nothing is kept and nothing rounds up.
  const int keep = n < 0 ? 0 : (n < length ? n : length);
  Form result;
  result.sign = form.sign;
  KeepFirst(result.digits, form.digits, static_cast<size_t>(keep));
  result.exponent = form.exponent + (length - keep);
  if (n >= 0 && n < length && form.digits[static_cast<size_t>(n)] >= '5') {
    int at = keep - 1;
    while (at >= 0 && result.digits[static_cast<size_t>(at)] == '9') --at;
    if (at >= 0) {
      ++result.digits[static_cast<size_t>(at)];
      Shorten(result.digits, static_cast<size_t>(at) + 1);
      result.exponent += keep - 1 - at;
    } else {
      // Every kept digit was 9 (or none was kept): the carry makes a 1.
      OnlyDigit(result.digits, '1');
      result.exponent += keep;
    }
  }
  // Trailing zeros go into the exponent; one digit always stays.
  int last = static_cast<int>(result.digits.size()) - 1;
  while (last >= 0 && result.digits[static_cast<size_t>(last)] == '0') --last;
  if (last < 0) {
    OnlyDigit(result.digits, '0');
  } else {
    result.exponent += static_cast<int>(result.digits.size()) - (last + 1);
    Shorten(result.digits, static_cast<size_t>(last) + 1);
  }
  return result;
}

}  // namespace

DecimalForm RoundSignificant(const DecimalForm& form, int n) {
  return RoundDigits(form, n);
}

ShortDecimalForm RoundSignificant(const ShortDecimalForm& form, int n) {
  return RoundDigits(form, n);
}

}  // namespace debtrix
