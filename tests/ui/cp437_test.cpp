#include "ui/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace debtrix {
namespace {

TEST(Cp437, EveryCharacterMapsBackToItself) {
  std::set<char32_t> seen;
  for (int c = 0; c < 256; ++c) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_TRUE(seen.insert(glyph).second) << "character " << c << " shares its glyph";
    const auto back = UnicodeToCp437(glyph);
    ASSERT_TRUE(back.has_value()) << "character " << c;
    EXPECT_EQ(*back, c);
  }
}

TEST(Cp437, GlyphsOfTheCharactersTheScreenUses) {
  struct Case {
    uint8_t character;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U'\0'},  {1, U'☺'},   {2, U'☻'},        {3, U'♥'},   {16, U'►'},  {24, U'↑'},
      {25, U'↓'},  {26, U'→'},  {27, U'←'},       {31, U'▼'},  {' ', U' '}, {'$', U'$'},
      {'~', U'~'}, {127, U'⌂'}, {128, U'Ç'},      {130, U'é'}, {176, U'░'}, {177, U'▒'},
      {178, U'▓'}, {179, U'│'}, {180, U'┤'},      {186, U'║'}, {187, U'╗'}, {188, U'╝'},
      {191, U'┐'}, {196, U'─'}, {200, U'╚'},      {201, U'╔'}, {205, U'═'}, {218, U'┌'},
      {219, U'█'}, {224, U'α'}, {225, U'ß'},      {227, U'π'}, {230, U'µ'}, {236, U'∞'},
      {248, U'°'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.character), c.glyph) << "character " << int{c.character};
  }
}

TEST(Cp437, CodePointsWithoutACharacterAndLookAlikes) {
  struct Case {
    char32_t code_point;
    std::optional<uint8_t> character;
  };
  const Case cases[] = {
      {U'€', std::nullopt},
      {U'ŝ', std::nullopt},
      {U'😀', std::nullopt},
      {U'\u00FE', std::nullopt},
      {0x110000, std::nullopt},
      {U'\r', 13},
      {U'\x1b', 27},
      {U'\x7f', 127},
      {U'β', 225},
      {U'μ', 230},
      {U'Ω', 234},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeToCp437(c.code_point), c.character)
        << "U+" << std::hex << uint32_t{c.code_point};
  }
}

TEST(Cp437, Utf8OfEveryLength) {
  struct Case {
    char32_t code_point;
    std::string utf8;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'\x7f', "\x7f"},
      {U'\u0080', "\xc2\x80"},
      {U'é', "\xc3\xa9"},
      {U'\u07ff', "\xdf\xbf"},
      {U'\u0800', "\xe0\xa0\x80"},
      {U'░', "\xe2\x96\x91"},
      {U'\uffff', "\xef\xbf\xbf"},
      {U'😀', "\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    AppendUtf8(out, c.code_point);
    EXPECT_EQ(out, "<" + c.utf8);
  }
}

}  // namespace
}  // namespace debtrix
