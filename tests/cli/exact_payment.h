// The level payment of a loan worked exactly, in whole numbers, for tests:
// the closed formula principal x q / (1 - (1 + q)^-m) with q = rate / (100 n)
// and m = years x n, for a principal in whole cents, a rate in hundredths of
// a percent and a whole number of periods. With B = 10000 n and A = B + R
// (R the rate in hundredths), the payment in cents is exactly N / D:
//
//   N = principal cents x R x A^m,   D = B x (A^m - B^m).
//
//   ExactPayment(25000000, 750, 12, 360).RoundsTo(174804) -> true ($1,748.04)
#pragma once

#include <cstdint>
#include <vector>

namespace debtrix::testing {

// A natural number in 64-bit limbs, lowest first; only what the payment needs.
class BigNatural {
 public:
  explicit BigNatural(uint64_t n = 0) {
    if (n != 0) limbs_.push_back(n);
  }

  BigNatural& operator*=(uint64_t factor) {
    uint64_t carry = 0;
    for (uint64_t& limb : limbs_) {
      const unsigned __int128 product = static_cast<unsigned __int128>(limb) * factor + carry;
      limb = static_cast<uint64_t>(product);
      carry = static_cast<uint64_t>(product >> 64);
    }
    if (carry != 0) limbs_.push_back(carry);
    Trim();
    return *this;
  }
  friend BigNatural operator*(BigNatural a, uint64_t factor) { return a *= factor; }

  // a - b, for a >= b.
  friend BigNatural operator-(const BigNatural& a, const BigNatural& b) {
    BigNatural d = a;
    uint64_t borrow = 0;
    for (size_t i = 0; i < d.limbs_.size(); ++i) {
      const uint64_t subtrahend = i < b.limbs_.size() ? b.limbs_[i] : 0;
      const unsigned __int128 need = static_cast<unsigned __int128>(subtrahend) + borrow;
      borrow = need > d.limbs_[i] ? 1 : 0;
      d.limbs_[i] = static_cast<uint64_t>(d.limbs_[i] - need);
    }
    d.Trim();
    return d;
  }

  friend int Compare(const BigNatural& a, const BigNatural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // base^exponent, for a base below 2^21 (three factors at a time fit a limb).
  static BigNatural Power(uint64_t base, int exponent) {
    BigNatural p(1);
    for (; exponent >= 3; exponent -= 3) p *= base * base * base;
    for (; exponent > 0; --exponent) p *= base;
    return p;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint64_t> limbs_;
};

class ExactPayment {
 public:
  ExactPayment(uint64_t principal_cents, uint64_t rate_hundredths, uint64_t per_year, int periods) {
    const uint64_t b = 10000 * per_year;
    const uint64_t a = b + rate_hundredths;
    const BigNatural a_m = BigNatural::Power(a, periods);
    twice_numerator_ = a_m * (2 * principal_cents * rate_hundredths);
    denominator_ = (a_m - BigNatural::Power(b, periods)) * b;
  }

  // Whether the payment rounded half up at the cent is `cents`:
  // (2 cents - 1) D <= 2 N < (2 cents + 1) D.
  bool RoundsTo(int64_t cents) const {
    if (cents < 1) return false;
    const uint64_t c = static_cast<uint64_t>(cents);
    return Compare(denominator_ * (2 * c - 1), twice_numerator_) <= 0 &&
           Compare(twice_numerator_, denominator_ * (2 * c + 1)) < 0;
  }

  // Whether the payment lies within 1/inverse_hair of a cent of the half
  // cent cents + 1/2: |2 N - (2 cents + 1) D| x inverse_hair < 2 D.
  bool NearHalfAbove(int64_t cents, uint64_t inverse_hair) const {
    const BigNatural half = denominator_ * (2 * static_cast<uint64_t>(cents) + 1);
    const int side = Compare(twice_numerator_, half);
    const BigNatural gap = side >= 0 ? twice_numerator_ - half : half - twice_numerator_;
    return Compare(gap * inverse_hair, denominator_ * 2) < 0;
  }

 private:
  BigNatural twice_numerator_;
  BigNatural denominator_;
};

}  // namespace debtrix::testing
