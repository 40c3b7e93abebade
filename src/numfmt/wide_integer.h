// A small fixed-size unsigned integer for exact decimal and binary scaling.
//
// Only what the number texts and the constant tables of the long logarithm and
// exponential need: multiplying and dividing by powers of ten and five in
// 64-bit steps, adding, shifting with a sticky bit, reading the low bits.
// The caller sizes it so that nothing overflows; bits carried out of the top
// word are lost. Beside it, the powers of five that fit 64 bits, for the
// fast paths that need no more.
//
//   WideUint<4> w(3); w.MulPow10(20);        -> 300000000000000000000
//   w.DivPow10(19)                            -> remainder nonzero? (false), w = 30
//   WideUint<4> v(5); v.ShiftRightSticky(1)   -> true (a 1 fell out), v = 2
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace debtrix {

// 5^n for the powers that fit 64 bits.
inline constexpr std::array<uint64_t, 28> kPowersOfFive = [] {
  std::array<uint64_t, 28> powers{};
  uint64_t p = 1;
  for (uint64_t& power : powers) {
    power = p;
    p *= 5;
  }
  return powers;
}();
template <int kWords>
class WideUint {
 public:
  static constexpr int kBits = 64 * kWords;

  constexpr WideUint() noexcept = default;
  constexpr explicit WideUint(unsigned __int128 value) noexcept {
    words_[0] = static_cast<uint64_t>(value);
    if constexpr (kWords > 1) words_[1] = static_cast<uint64_t>(value >> 64);
  }

  constexpr bool IsZero() const noexcept {
    for (uint64_t w : words_)
      if (w != 0) return false;
    return true;
  }
  constexpr bool IsOdd() const noexcept { return (words_[0] & 1) != 0; }

  constexpr int BitWidth() const noexcept {
    for (int i = kWords - 1; i >= 0; --i)
      if (words_[i] != 0) return 64 * i + std::bit_width(words_[i]);
    return 0;
  }

  constexpr uint64_t Low64() const noexcept { return words_[0]; }
  constexpr unsigned __int128 Low128() const noexcept {
    unsigned __int128 v = words_[0];
    if constexpr (kWords > 1) v |= static_cast<unsigned __int128>(words_[1]) << 64;
    return v;
  }

  constexpr void MulSmall(uint64_t factor) noexcept {
    uint64_t carry = 0;
    for (uint64_t& w : words_) {
      const unsigned __int128 p = static_cast<unsigned __int128>(w) * factor + carry;
      w = static_cast<uint64_t>(p);
      carry = static_cast<uint64_t>(p >> 64);
    }
  }

  // Divides in place and returns the remainder. `divisor` must not be 0.
  constexpr uint64_t DivSmall(uint64_t divisor) noexcept {
    unsigned __int128 rem = 0;
    for (int i = kWords - 1; i >= 0; --i) {
      const unsigned __int128 cur = (rem << 64) | words_[i];
      words_[i] = static_cast<uint64_t>(cur / divisor);
      rem = cur % divisor;
    }
    return static_cast<uint64_t>(rem);
  }

  constexpr void MulPow10(int power) noexcept { MulPow(power, kPow10Step, kTen19, 10); }
  constexpr void MulPow5(int power) noexcept { MulPow(power, kPow5Step, kFive27, 5); }
  // Both return whether the division left a nonzero remainder.
  constexpr bool DivPow10(int power) noexcept { return DivPow(power, kPow10Step, kTen19, 10); }
  constexpr bool DivPow5(int power) noexcept { return DivPow(power, kPow5Step, kFive27, 5); }

  constexpr void ShiftLeft(int bits) noexcept {
    if (bits <= 0) return;
    const int whole = bits / 64;
    const int part = bits % 64;
    for (int i = kWords - 1; i >= 0; --i) {
      const int src = i - whole;
      uint64_t w = src >= 0 ? words_[src] << part : 0;
      if (part != 0 && src - 1 >= 0) w |= words_[src - 1] >> (64 - part);
      words_[i] = w;
    }
  }

  // Shifts right and returns whether any nonzero bit was shifted out.
  constexpr bool ShiftRightSticky(int bits) noexcept {
    if (bits <= 0) return false;
    if (bits >= kBits) {
      const bool lost = !IsZero();
      words_.fill(0);
      return lost;
    }
    const int whole = bits / 64;
    const int part = bits % 64;
    bool lost = false;
    for (int i = 0; i < whole; ++i) lost |= words_[i] != 0;
    if (part != 0) lost |= (words_[whole] << (64 - part)) != 0;
    for (int i = 0; i < kWords; ++i) {
      const int src = i + whole;
      uint64_t w = src < kWords ? words_[src] >> part : 0;
      if (part != 0 && src + 1 < kWords) w |= words_[src + 1] << (64 - part);
      words_[i] = w;
    }
    return lost;
  }

  constexpr void Add(const WideUint& other) noexcept {
    uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
      const unsigned __int128 s =
          static_cast<unsigned __int128>(words_[i]) + other.words_[i] + carry;
      words_[i] = static_cast<uint64_t>(s);
      carry = static_cast<uint64_t>(s >> 64);
    }
  }

 private:
  static constexpr int kPow10Step = 19;  // 10^19 < 2^64
  static constexpr int kPow5Step = 27;   // 5^27 < 2^64
  static constexpr uint64_t kTen19 = 10'000'000'000'000'000'000ull;
  static constexpr uint64_t kFive27 = 7'450'580'596'923'828'125ull;

  static constexpr uint64_t SmallPow(uint64_t base, int power) noexcept {
    uint64_t r = 1;
    while (power-- > 0) r *= base;
    return r;
  }
  constexpr void MulPow(int power, int step, uint64_t step_factor, uint64_t base) noexcept {
    for (; power >= step; power -= step) MulSmall(step_factor);
    if (power > 0) MulSmall(SmallPow(base, power));
  }
  constexpr bool DivPow(int power, int step, uint64_t step_factor, uint64_t base) noexcept {
    bool lost = false;
    for (; power >= step; power -= step) lost |= DivSmall(step_factor) != 0;
    if (power > 0) lost |= DivSmall(SmallPow(base, power)) != 0;
    return lost;
  }

  std::array<uint64_t, kWords> words_{};
};

}  // namespace debtrix
