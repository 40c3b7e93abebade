#include "numfmt/text_to_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numfmt/exact_reference.h"

namespace debtrix {
namespace {

using testing::BigNat;
using testing::BinaryFigure;

constexpr int kLowestExponent = -183;  // 2^55 x 2^-183 = 2^-128
constexpr int kHighestExponent = 71;   // (2^56 - 1) x 2^71 < 2^127

// The value that a number text stands for, by the reading rules: the first 19
// significant digits form a whole number M, any later nonzero digit makes the
// value lie a little above; M is rounded to 56 bits, then scaled by 10^p and
// rounded once more. nullopt stands for OverflowError.
std::optional<BinaryFigure> Reference(bool negative, const std::string& mantissa, int exponent) {
  std::string digits;
  int after_point = 0;
  bool point = false;
  for (char c : mantissa) {
    if (c == '.') {
      point = true;
      continue;
    }
    digits.push_back(c);
    if (point) ++after_point;
  }
  const size_t first = digits.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "" : digits.substr(first);
  int power = exponent - after_point;
  std::string kept = significant;
  bool above = false;
  if (significant.size() > 19) {
    kept = significant.substr(0, 19);
    above = significant.find_first_not_of('0', 19) != std::string::npos;
    power += static_cast<int>(significant.size() - 19);
  }
  if (power > 38) return std::nullopt;
  if (kept.empty() || power < -55) return BinaryFigure{};

  BigNat m(0);
  for (char c : kept) {
    m.MulSmall(10);
    m.AddSmall(static_cast<uint32_t>(c - '0'));
  }
  const BinaryFigure whole = testing::RoundToBinary(m, BigNat(1), 0, 56, above);
  // Below 56 bits a whole number is always exact.
  const bool whole_exact =
      whole.exponent < 0 || Compare(BigNat(whole.significand).Shifted(whole.exponent), m) == 0;

  const BigNat num = BigNat(whole.significand) * BigNat(1).Shifted(std::max(whole.exponent, 0)) *
                     BigNat::Power(10, std::max(power, 0));
  const BigNat den =
      BigNat(1).Shifted(std::max(-whole.exponent, 0)) * BigNat::Power(10, std::max(-power, 0));
  BinaryFigure result = testing::RoundToBinary(num, den, 0, 56, above && whole_exact);
  if (result.exponent > kHighestExponent) return std::nullopt;
  if (result.exponent < kLowestExponent) return BinaryFigure{};
  result.negative = negative;
  return result;
}

// "+significand p exponent", the way the tests compare binary figures.
std::string Figure(bool negative, uint64_t significand, int exponent) {
  std::string out(1, negative ? '-' : '+');
  out.append(std::to_string(significand));
  out.push_back('p');
  out.append(std::to_string(exponent));
  return out;
}

std::string Show(const std::optional<BinaryFigure>& f) {
  if (!f) return "overflow";
  if (f->significand == 0) return "0";
  return Figure(f->negative, f->significand, f->exponent);
}

std::string ShowRead(std::string_view text) {
  try {
    const LongReal v = TextToNumber(text);
    if (v.IsZero()) return "0";
    return Figure(v.negative(), v.significand(), v.exponent());
  } catch (const RaisedError& e) {
    return e.number == ErrorNumber::OverflowError ? "overflow" : "other error";
  }
}

TEST(TextToNumber, PlainNumericValues) {
  struct Case {
    const char* text;
    const char* digits;  // the value meant: digits x 10^exponent
    int exponent;
    bool negative;
  };
  const Case cases[] = {
      {"  1 2 3", "123", 0, false},
      {"12.5%", "125", -1, false},
      {"$100", "0", 0, false},
      {"1,000", "1", 0, false},
      {"2k", "2", 0, false},
      {"1e3", "1", 3, false},
      {"2d2", "2", 2, false},
      {"-.5", "5", -1, true},
      {"1.2.3", "12", -1, false},
      {"", "0", 0, false},
      {"1E-60", "0", 0, false},
      {"5.", "5", 0, false},
      {"+7", "7", 0, false},
      {"--5", "0", 0, false},
      {"-", "0", 0, false},
      {".", "0", 0, false},
      {"-0", "0", 0, false},
      {"12.5#x", "125", -1, false},
      {"7!3", "7", 0, false},
      {"7%E5", "7", 0, false},
      {"1e", "1", 0, false},
      {"1E+", "1", 0, false},
      {"1 e - 2", "1", -2, false},
      {"2.5D+1", "25", 0, false},
      {"\t1\n2 .5", "125", -1, false},
      {"1\r2", "1", 0, false},
      {"E5", "0", 0, false},
      {"1E99999", "overflow", 0, false},
      {"1E-99999", "0", 0, false},
      {"0.0E39", "0", 0, false},
      {"0.000000000000000000000001E39", "1", 15, false},
      // 19 significant digits are kept; later ones raise the power or are dropped.
      {"123456789012345678901234", "1234567890123456789", 5, false},
      {"1.23456789012345678901234", "1234567890123456789", -18, false},
      {"0.00012345678901234567891", "1234567890123456789", -22, false},
      {"170141183460469231731687303715884105727", "1701411834604692317", 20, false},
  };
  for (const Case& c : cases) {
    const std::string digits = c.digits;
    const std::string want =
        digits == "overflow" ? "overflow" : Show(Reference(c.negative, digits, c.exponent));
    EXPECT_EQ(ShowRead(c.text), want) << '"' << c.text << '"';
  }
}

TEST(TextToNumber, KnownBinaryValues) {
  EXPECT_EQ(ShowRead("0.1"), Figure(false, 0xCCCCCCCCCCCCCDull, -59));
  EXPECT_EQ(TextToNumber("8.25").ToDouble(), 8.25);
  EXPECT_EQ(TextToNumber("-1234.5").ToDouble(), -1234.5);
  EXPECT_EQ(TextToNumber("16777217").ToDouble(), 16777217.0);  // exact in 56 bits
  EXPECT_EQ(TextToNumber("72057594037927937").ToDouble(),
            72057594037927936.0);  // 2^56 + 1: tie, even
}

TEST(TextToNumber, OverflowAndRangeEdges) {
  const char* overflowing[] = {
      "1E39",    "0E39",    "E39",      "1.8E38", "-1.8e38", "99999999999999999999E19",
      "1e32767", "&H10000", "&O200000", "&777777"};
  for (const char* text : overflowing) EXPECT_EQ(ShowRead(text), "overflow") << text;

  EXPECT_EQ(ShowRead("1.7E38"), Show(Reference(false, "17", 37)));
  EXPECT_EQ(ShowRead("3E-39"), Show(Reference(false, "3", -39)));
  EXPECT_EQ(ShowRead("2.9E-39"), "0");  // below 2^-128
  EXPECT_EQ(ShowRead("1E-55"), "0");
}

TEST(TextToNumber, BasedWholeNumbersAreSixteenBitTwosComplement) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"&H10", 16},  {"&HFFFF", -1}, {"&h7fff", 32767},      {"&H8000", -32768}, {"&O777", 511},
      {"&777", 511}, {"&o17", 15},   {"& H 1 0", 16},        {"&H", 0},          {"&O8", 0},
      {"&9", 0},     {"&H1G", 1},    {"&H0000000000001", 1}, {"&O177777", -1},   {"  &HfF", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text).ToDouble(), c.value) << c.text;
}

TEST(TextToNumber, DroppedNonzeroDigitBreaksTieInWholeNumberRounding) {
  // An even 56-bit q and M = q x 32 + 16: 19 digits, exactly halfway between
  // two LongReals. A zero after it leaves the tie to the even q; a nonzero
  // digit means the value lies above the half, so it rounds up.
  const uint64_t q = (uint64_t{3} << 54) + 2;
  const std::string m = std::to_string(q * 32 + 16);
  ASSERT_EQ(m.size(), 19u);
  EXPECT_EQ(ShowRead(m + ".0"), Figure(false, q, 5));
  EXPECT_EQ(ShowRead(m + ".000001"), Figure(false, q + 1, 5));
}

TEST(TextToNumber, DroppedNonzeroDigitBreaksTieInScaling) {
  // M = c x 2^7 is exact in 56 bits, and M x 10 = (5c) x 2^8 with 5c odd and
  // 57 bits long: a tie. The dropped digit decides it.
  uint64_t c = (uint64_t{1} << 56) / 5 + 1;
  while (c % 2 == 0 || ((c * 5) >> 1) % 2 != 0) ++c;
  const std::string m = std::to_string(c << 7);
  ASSERT_EQ(m.size(), 19u);
  const uint64_t below = (c * 5) >> 1;
  EXPECT_EQ(ShowRead(m + "0"), Figure(false, below, 9));
  EXPECT_EQ(ShowRead(m + "1"), Figure(false, below + 1, 9));
}

TEST(TextToNumber, MatchesExactReferenceOnRandomTexts) {
  std::mt19937_64 rng(1987);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  for (int i = 0; i < 4000; ++i) {
    // Digits, sometimes with leading zeros, sometimes longer than 19.
    std::string mantissa(static_cast<size_t>(pick(0, 3)), '0');
    const int length = i % 4 == 0 ? pick(18, 40) : pick(1, 20);
    for (int d = 0; d < length; ++d) mantissa.push_back(static_cast<char>('0' + pick(0, 9)));
    if (i % 3 != 0)
      mantissa.insert(static_cast<size_t>(pick(0, static_cast<int>(mantissa.size()))), 1, '.');
    const int exponent = pick(-75, 45);
    const bool negative = rng() % 2 == 0;

    std::string text = negative ? "-" : (i % 5 == 0 ? "+" : "");
    for (char ch : mantissa) {
      text.push_back(ch);
      if (rng() % 13 == 0) text.push_back(' ');
    }
    text.push_back("EeDd"[rng() % 4]);
    text.append(std::to_string(exponent));
    if (i % 7 == 0) text += "xyz";

    ASSERT_EQ(ShowRead(text), Show(Reference(negative, mantissa, exponent))) << '"' << text << '"';
  }
}

// A plain decimal's digits: only digits with at most one point, 1 to 19
// digits, nothing else; and their value is the text's, at both precisions.
TEST(DecimalDigits, OnlyPlainDecimalsHaveThemAndTheyReadAsTheText) {
  // The plain rule written out the long way.
  const auto plain = [](const std::string& text, DecimalDigits& want) {
    int digit_count = 0;
    int points = 0;
    int after_point = 0;
    uint64_t mantissa = 0;
    for (const char c : text) {
      if (c == '.') {
        ++points;
      } else if (c >= '0' && c <= '9') {
        ++digit_count;
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        if (points == 1) ++after_point;
      } else {
        return false;
      }
    }
    if (points > 1 || digit_count == 0 || digit_count > 19) return false;
    want = {mantissa, after_point};
    return true;
  };
  const struct {
    const char* text;
    bool plain;
    uint64_t mantissa;
    int after_point;
  } cases[] = {
      {"8.37", true, 837, 2},
      {"12", true, 12, 0},
      {".5", true, 5, 1},
      {"7.", true, 7, 0},
      {"0", true, 0, 0},
      {"1234567890123456789", true, 1234567890123456789u, 0},
      {"1234567890.123456789", true, 1234567890123456789u, 9},
      {".1234567890123456789", true, 1234567890123456789u, 19},
      {"12345678901234567890", false, 0, 0},
      {"1234567890.1234567890", false, 0, 0},
      {"-1", false, 0, 0},
      {"+1", false, 0, 0},
      {" 1", false, 0, 0},
      {"1 ", false, 0, 0},
      {"1e3", false, 0, 0},
      {"1,5", false, 0, 0},
      {"1.2.3", false, 0, 0},
      {"", false, 0, 0},
      {".", false, 0, 0},
  };
  for (const auto& c : cases) {
    DecimalDigits digits{99, 99};
    EXPECT_EQ(ReadDecimalDigits(c.text, digits), c.plain) << '"' << c.text << '"';
    if (c.plain) {
      EXPECT_EQ(digits.mantissa, c.mantissa) << c.text;
      EXPECT_EQ(digits.after_point, c.after_point) << c.text;
    }
  }
  std::mt19937_64 rng(1988);
  const std::string alphabet = "0123456789012345678901234567890123456789..-+ e,x";
  int plain_count = 0;
  for (int i = 0; i < 300'000; ++i) {
    std::string text;
    for (int n = static_cast<int>(rng() % 23); n > 0; --n)
      text += alphabet[rng() % alphabet.size()];
    DecimalDigits want;
    DecimalDigits got;
    const bool is_plain = plain(text, want);
    ASSERT_EQ(ReadDecimalDigits(text, got), is_plain) << '"' << text << '"';
    if (!is_plain) continue;
    ++plain_count;
    ASSERT_EQ(got.mantissa, want.mantissa) << text;
    ASSERT_EQ(got.after_point, want.after_point) << text;
    ASSERT_TRUE(NumberOfDigits(got) == TextToNumber(text)) << text;
    ASSERT_TRUE(FigureOfDigits(got) == TextToFigure(text)) << text;
  }
  EXPECT_GT(plain_count, 30'000);
}

// A figure is the 56-bit value narrowed once: the quick way for a plain
// decimal (one division in double) agrees with it everywhere, on 24-bit
// midpoints written exactly, on decimals a hair either side of them, and on
// random plain decimals of every length and sign.
TEST(TextToFigure, IsTheValueNarrowedOnce) {
  std::vector<std::string> texts{"8388608.5",
                                 "8388609.5",
                                 "0.5",
                                 "16777217",
                                 "16777219",
                                 "8388608.500000001",
                                 "8388608.499999999",
                                 "1.00000005960464477539",
                                 "1.0000000596046447",
                                 "1.0000000596046448",
                                 "0.1",
                                 "-0.1",
                                 "0",
                                 "-0",
                                 "0.000",
                                 "9007199254740993",
                                 "9007199254740992",
                                 "1e3",
                                 "12.5%",
                                 "1,5",
                                 ""};
  std::mt19937_64 rng(24);
  // Midpoints between neighbouring Reals, m + 1/2 for 2^23 <= m < 2^24 scaled
  // by powers of two, written out exactly, then nudged in the last digit.
  for (int i = 0; i < 2000; ++i) {
    const uint64_t m = (uint64_t{1} << 23) + rng() % (uint64_t{1} << 23);
    const int shift = static_cast<int>(rng() % 12);
    // (2m + 1) / 2^(shift + 1): exactly shift + 1 decimals.
    const uint64_t numerator = 2 * m + 1;
    uint64_t scaled = numerator;
    for (int k = 0; k <= shift; ++k) scaled *= 5;
    std::string digits = std::to_string(scaled);
    const size_t point = digits.size() - static_cast<size_t>(shift + 1);
    const std::string exact = digits.substr(0, point) + "." + digits.substr(point);
    texts.push_back(exact);
    texts.push_back(exact + "1");
    std::string below = exact;
    below.back() = static_cast<char>(below.back() - 1);
    texts.push_back(below + "9");
  }
  for (int i = 0; i < 20000; ++i) {
    std::string text = rng() % 4 == 0 ? "-" : "";
    const int length = 1 + static_cast<int>(rng() % 19);
    for (int d = 0; d < length; ++d) text.push_back(static_cast<char>('0' + rng() % 10));
    if (rng() % 3 != 0) {
      text.insert(text.size() - static_cast<size_t>(rng() % static_cast<uint64_t>(length + 1)), 1,
                  '.');
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const Real want = Narrow(TextToNumber(text));
    const Real got = TextToFigure(text);
    EXPECT_TRUE(got == want) << '"' << text << "\" " << got.ToDouble() << " against "
                             << want.ToDouble();
  }
}

// Where the reading stops, for refusing a text read only in part.
TEST(ScanNumberText, FindsWhereTheReadingStops) {
  struct Case {
    std::string_view text;
    size_t used;
    bool marked;
    bool negative;
  };
  const Case cases[] = {
      {"6.5", 3, false, false},
      {" 1 000 ", 7, false, false},  // blanks count wherever they stand
      {"\t12\n", 4, false, false},
      {"", 0, false, false},
      {"6.5abc", 3, false, false},
      {"6.5 abc", 4, false, false},
      {"1.2.3", 3, false, false},
      {"1.2m", 3, false, false},
      {"1,000", 1, false, false},
      {"2k", 1, false, false},
      {"$100", 0, false, false},
      {"1\r2", 1, false, false},  // a CR is no blank
      {std::string_view("1\0"
                        "2",
                        3),
       1, false, false},
      {"6.5%", 4, true, false},
      {"12#", 3, true, false},
      {"7!3", 2, true, false},
      {"7%E5", 2, true, false},
      {"1e3", 3, false, false},
      {"1 e - 2", 7, false, false},
      {"2.5D+1", 6, false, false},
      {"1e", 2, false, false},
      {"1E39", 4, false, false},  // the value overflows; the reading uses it all
      {"1e3.5", 3, false, false},
      {"-3", 2, false, true},
      {"- 3", 3, false, true},
      {"-0", 2, false, false},
      {"-0.000", 6, false, false},
      {"-.5", 3, false, true},
      {"+7", 2, false, false},
      {"--5", 1, false, false},
      {"&H10", 4, false, false},
      {"&HFFFF", 6, false, true},
      {"&H7FFF", 6, false, false},
      {"&H8000", 6, false, true},
      {"&HFFFFF", 7, false, false},  // overflows
      {"&17", 3, false, false},
      {"&O18", 3, false, false},
      {"&HG", 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + std::string(c.text) + '"');
    const NumberTextUse use = ScanNumberText(c.text);
    EXPECT_EQ(use.used, c.used);
    EXPECT_EQ(use.marked, c.marked);
    EXPECT_EQ(use.negative, c.negative);
  }
}

// The text up to where the scan stops reads as the whole text does: the
// scan never stops before a character the reading uses, and the sign it
// reports is the value's.
TEST(ScanNumberText, TheUsedPartReadsAsTheWholeText) {
  std::mt19937_64 rng(2027);
  constexpr std::string_view kAlphabet = "0123456789..+-eEdD&hHoO%#! ,kx\t";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = static_cast<int>(rng() % 9); n > 0; --n)
      text += kAlphabet[rng() % kAlphabet.size()];
    SCOPED_TRACE('"' + text + '"');
    const NumberTextUse use = ScanNumberText(text);
    ASSERT_LE(use.used, text.size());
    const std::string whole = ShowRead(text);
    ASSERT_EQ(ShowRead(text.substr(0, use.used)), whole);
    ASSERT_EQ(ShowRead(text.substr(0, use.used) + "Z" + text.substr(use.used)), whole);
    if (whole != "overflow" && whole != "0") {
      ASSERT_EQ(use.negative, whole[0] == '-');
    }
  }
}

}  // namespace
}  // namespace debtrix
