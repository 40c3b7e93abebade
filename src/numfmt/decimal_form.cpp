#include "numfmt/decimal_form.h"

#include <bit>
#include <cstdint>
#include <string>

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

// |x| = significand x 2^(binary_exponent - bits), the significand holding
// exactly `bits` bits, so 2^(binary_exponent - 1) <= |x| < 2^binary_exponent.
// k is the largest whole number with 2^(E-1) x 10^k < 10 x 2^bits, and
// N = |x| x 10^k rounded to a whole number, ties to even, formed exactly.
DecimalForm FormOf(bool negative, uint64_t significand, int bits, int binary_exponent) {
  // 2^(E-1) x 10^(k-1) < 2^bits  <=>  k - 1 < (bits - E + 1) x log10(2).
  const int n = bits - binary_exponent + 1;
  const int k = (n == 0 ? -1 : FloorLog10Pow2(n)) + 1;

  // Twice the scaled value, floored, plus a sticky bit: enough to round once.
  // The widest case is a 56-bit significand times 10^57 (under 2^246).
  WideUint<4> scaled(significand);
  if (k > 0) scaled.MulPow10(k);
  const int shift = binary_exponent - bits + 1;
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

  DecimalForm form;
  form.sign = negative ? '-' : ' ';
  form.digits = DigitsOf(whole);
  form.exponent = -k;
  return form;
}

}  // namespace

DecimalForm ToDecimalForm(Real x) {
  if (x.IsZero()) return DecimalForm{};
  // Every Real is exactly a normal double; its 24 significant bits sit at the
  // top of the double's 53.
  const uint64_t bits = std::bit_cast<uint64_t>(x.ToDouble());
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t significand = ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) >> 29;
  return FormOf((bits >> 63) != 0, significand, 24, biased - 1022);
}

DecimalForm ToDecimalForm(const LongReal& x) {
  if (x.IsZero()) return DecimalForm{};
  return FormOf(x.negative(), x.significand(), LongReal::kSignificandBits,
                x.exponent() + LongReal::kSignificandBits);
}

DecimalForm ToDecimalForm(int whole) {
  DecimalForm form;
  if (whole < 0) form.sign = '-';
  const int64_t wide = whole;
  form.digits = DigitsOf(static_cast<uint64_t>(wide < 0 ? -wide : wide));
  return form;
}

DecimalForm RoundSignificant(const DecimalForm& form, int n) {
  const int length = static_cast<int>(form.digits.size());
  // With n below 0 nothing is kept and nothing rounds up.
  const int keep = n < 0 ? 0 : (n < length ? n : length);
  DecimalForm result;
  result.sign = form.sign;
  result.digits.assign(form.digits, 0, static_cast<size_t>(keep));
  result.exponent = form.exponent + (length - keep);
  if (n >= 0 && n < length && form.digits[static_cast<size_t>(n)] >= '5') {
    int at = keep - 1;
    while (at >= 0 && result.digits[static_cast<size_t>(at)] == '9') --at;
    if (at >= 0) {
      ++result.digits[static_cast<size_t>(at)];
      result.digits.resize(static_cast<size_t>(at) + 1);
      result.exponent += keep - 1 - at;
    } else {
      // Every kept digit was 9 (or none was kept): the carry makes a 1.
      result.digits.assign(1, '1');
      result.exponent += keep;
    }
  }
  const size_t last = result.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    result.digits.assign(1, '0');
  } else {
    result.exponent += static_cast<int>(result.digits.size() - (last + 1));
    result.digits.resize(last + 1);
  }
  return result;
}

void AppendPowerOfTen(std::string& out, int power) {
  out.push_back(power < 0 ? '-' : '+');
  const int magnitude = power < 0 ? -power : power;
  if (magnitude < 10) out.push_back('0');
  out.append(std::to_string(magnitude));
}

}  // namespace debtrix
