// A slow, plain exact reference for the number texts: natural numbers of any
// size in 32-bit limbs, and rounding of a ratio of two of them.
//
// It shares no code with the program's own conversions, so that a test can
// hold those against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace debtrix::testing {

class BigNat {
 public:
  BigNat() = default;
  explicit BigNat(uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<uint32_t>(v));
      v >>= 32;
    }
  }
  static BigNat Power(uint32_t base, int n) {
    BigNat r(1);
    for (int i = 0; i < n; ++i) r.MulSmall(base);
    return r;
  }

  bool IsZero() const { return limbs_.empty(); }
  int BitLength() const {
    if (limbs_.empty()) return 0;
    int bits = 32 * static_cast<int>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }
  bool Bit(int i) const {
    const size_t limb = static_cast<size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1) != 0;
  }
  uint64_t ToU64() const {
    uint64_t v = 0;
    for (size_t i = std::min<size_t>(limbs_.size(), 2); i-- > 0;) v = (v << 32) | limbs_[i];
    return v;
  }
  std::string ToDecimal() const {
    if (IsZero()) return "0";
    BigNat n = *this;
    std::string out;
    while (!n.IsZero()) out.push_back(static_cast<char>('0' + n.DivSmall(10)));
    std::reverse(out.begin(), out.end());
    return out;
  }

  void MulSmall(uint32_t f) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t p = static_cast<uint64_t>(limb) * f + carry;
      limb = static_cast<uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
    Trim();
  }
  void AddSmall(uint32_t a) {
    uint64_t carry = a;
    for (size_t i = 0; carry != 0; ++i) {
      if (i == limbs_.size()) limbs_.push_back(0);
      const uint64_t s = static_cast<uint64_t>(limbs_[i]) + carry;
      limbs_[i] = static_cast<uint32_t>(s);
      carry = s >> 32;
    }
  }
  uint32_t DivSmall(uint32_t d) {
    uint64_t rem = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      const uint64_t cur = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(cur / d);
      rem = cur % d;
    }
    Trim();
    return static_cast<uint32_t>(rem);
  }
  friend BigNat operator*(const BigNat& a, const BigNat& b) {
    BigNat r;
    r.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; j < b.limbs_.size(); ++j) {
        const uint64_t p =
            static_cast<uint64_t>(a.limbs_[i]) * b.limbs_[j] + r.limbs_[i + j] + carry;
        r.limbs_[i + j] = static_cast<uint32_t>(p);
        carry = p >> 32;
      }
      r.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    r.Trim();
    return r;
  }
  BigNat Shifted(int bits) const {  // times 2^bits, bits >= 0
    BigNat r;
    if (IsZero()) return r;
    r.limbs_.assign(static_cast<size_t>(bits / 32), 0);
    uint32_t carry = 0;
    const int part = bits % 32;
    for (uint32_t limb : limbs_) {
      r.limbs_.push_back(part == 0 ? limb : (limb << part) | carry);
      carry = part == 0 ? 0 : limb >> (32 - part);
    }
    if (carry != 0) r.limbs_.push_back(carry);
    return r;
  }
  friend int Compare(const BigNat& a, const BigNat& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }
  void Subtract(const BigNat& b) {  // requires *this >= b
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t d = static_cast<int64_t>(limbs_[i]) - borrow -
                  (i < b.limbs_.size() ? static_cast<int64_t>(b.limbs_[i]) : 0);
      borrow = d < 0 ? 1 : 0;
      if (d < 0) d += int64_t{1} << 32;
      limbs_[i] = static_cast<uint32_t>(d);
    }
    Trim();
  }
  // Long division by shifting and subtracting: quotient into *this, remainder returned.
  BigNat DivMod(const BigNat& d) {
    BigNat q, r;
    for (int i = BitLength() - 1; i >= 0; --i) {
      r = r.Shifted(1);
      if (Bit(i)) r.AddSmall(1);
      q = q.Shifted(1);
      if (Compare(r, d) >= 0) {
        r.Subtract(d);
        q.AddSmall(1);
      }
    }
    *this = q;
    return r;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// num / den rounded to the nearest whole number; a tie goes up when `above`
// (the true value lies a little above num / den), else to the even one.
inline BigNat RoundRatio(BigNat num, const BigNat& den, bool above = false) {
  const BigNat rem = num.DivMod(den);
  const int c = Compare(rem.Shifted(1), den);
  if (c > 0 || (c == 0 && (above || num.Bit(0)))) num.AddSmall(1);
  return num;
}

// A binary figure: (-1)^negative x significand x 2^exponent, the significand
// holding exactly `bits` bits (or 0).
struct BinaryFigure {
  bool negative = false;
  uint64_t significand = 0;
  int exponent = 0;
};

// num / den x 2^scale rounded to `bits` significant bits, ties as RoundRatio.
inline BinaryFigure RoundToBinary(const BigNat& num, const BigNat& den, int scale, int bits,
                                  bool above = false) {
  BinaryFigure f;
  if (num.IsZero()) return f;
  // Pick e with 2^(bits-1) <= num / den / 2^e < 2^bits, then round.
  int e = num.BitLength() - den.BitLength() - bits;
  for (;;) {
    const BigNat n = e < 0 ? num.Shifted(-e) : num;
    const BigNat d = e > 0 ? den.Shifted(e) : den;
    BigNat q = n;
    q.DivMod(d);
    const int width = q.BitLength();
    if (width > bits) {
      ++e;
    } else if (width < bits) {
      --e;
    } else {
      BigNat r = RoundRatio(n, d, above);
      if (r.BitLength() > bits) {
        r.DivSmall(2);
        ++e;
      }
      f.significand = r.ToU64();
      f.exponent = e + scale;
      return f;
    }
  }
}

}  // namespace debtrix::testing
