/*
 * Checks how a picture template lays out figures and texts, from the written characters down to
 * the parsed fields. The tables pair a picture and one item with the exact text wanted, leading
 * spaces included, so a shift of one position fails. Literals and fields are written in turn,
 * items fill the fields in order, and the template starts again while items remain. The parse test
 * at the end pins the position counts from which the widths in the earlier tables follow.
 */
#include "numfmt/picture_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numfmt/text_to_number.h"
#include "support/raised_error.h"

namespace debtrix {
namespace {

using testing::Raises;

// The value is rounded to a Real first, so R(2.675) is about 2.67499995, yet two decimal places
// must still show 2.68.
Real R(double d) {
  return Real::FromDouble(d);
}
// Gives a LongReal item, which the template tells apart from a Real in its exponent form.
LongReal L(const char* text) {
  return TextToNumber(text);
}

TEST(FormatWithTemplate, MoneyAndCountFields) {
  struct Case {
    const char* picture;
    TemplateItem figure;
    const char* want;
  };
  // A minus and a dollar sign take up positions of the field. "$$######,.##" is 12 wide, so
  // -1234.5 becomes the 10 characters "-$1,234.50" after two spaces. Halves round away from zero:
  // 0.125 shows as 0.13 and 2.5 as 3.
  const Case cases[] = {
      {"$$######,.##", R(100000), " $100,000.00"},
      {"$$######,.##", R(0.5), "       $0.50"},
      {"$$######,.##", R(0), "       $0.00"},
      {"$$######,.##", R(-1234.5), "  -$1,234.50"},
      {"$$######,.##", R(-0.5), "      -$0.50"},
      {"$$######,.##", R(-0.001), "      -$0.00"},
      {"$$######,.##", R(0.125), "       $0.13"},
      {"$$######,.##", R(2.675), "       $2.68"},
      {"$$######,.##", R(1234567.875), "%$1,234,567.88"},
      {"$$######,.##", R(-1234567.875), "%-$1,234,567.88"},
      {"$$######,.##", R(12345678), "%$12,345,678.00"},
      {"$$######,.##", R(1080000000), "% $1080000.00E+03"},
      {"######,.##_ _%", L("8.25"), "      8.25 %"},
      {"######,.##_ _%", L("0.5"), "      0.50 %"},
      {"######,.##_ _%", L("-8.25"), "     -8.25 %"},
      {"######,.##_ _%", L("123456"), "123,456.00 %"},
      {"$$##,###.##", R(599.55), "    $599.55"},
      {"$$##,###.##", R(100000), "$100,000.00"},
      {"$$#,###.##", R(1234.5), " $1,234.50"},
      {"$$#,###.##", R(12345.67), "$12,345.67"},
      {"$$#,###,###.##", R(665.3), "       $665.30"},
      {"$$,###,###.##", R(139509.13), "  $139,509.13"},
      {"$$,###,###.##", R(333.125), "      $333.13"},
      {"###", R(1), "  1"},
      {"###", R(2.5), "  3"},
      {"###", R(-5), " -5"},
      {"###", R(1000), "%1000"},
      {"###", R(12345678), "% 12E+06"},
      {"##.#", R(30), "30.0"},
      {"##.#", R(7.5), " 7.5"},
      {"##.#", R(0.25), " 0.3"},
      {"##.#", R(-0.5), "-0.5"},
      {"##.#", R(9.96), "10.0"},
      {"##.#", R(100), "%100.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatWithTemplate(c.picture, {c.figure}), c.want) << c.picture << " " << c.want;
}

TEST(FormatWithTemplate, WidthLimitsAndRounding) {
  struct Case {
    const char* picture;
    TemplateItem figure;
    const char* want;
  };
  // The exponent form drops the commas and keeps one position for the sign and one for a floating
  // dollar. "$$#,###.##" has 7 positions before the point, which leaves 5 digits, hence
  // "-$12345.68E+04". In "#.#", -0.5 with its zero needs 4 positions where 3 exist, so the zero is
  // dropped and no "%" appears.
  const Case cases[] = {
      // Too wide by 1 to 4 positions: "%" and the whole figure; by 5, exponent form.
      {"###", R(-99), "-99"},
      {"###", R(-999), "%-999"},
      {"###", R(9999999), "%9999999"},
      {"###", R(10000000), "% 10E+06"},
      {"###", R(-10000000), "%-10E+06"},
      {"###", R(99999999), "% 10E+07"},    // stored as 10^8
      {"###", L("12345678"), "% 12D+06"},  // a LongReal's power is marked "D"
      {"$$#,###.##", R(-123456789), "%-$12345.68E+04"},
      // Below a tenth of the last place, and negatives that round to zero.
      {"##.#", R(0.001), " 0.0"},
      {"##.#", R(-0.001), "-0.0"},
      {"##.#", R(-0.04), "-0.0"},
      {"##.#", R(0.05), " 0.1"},
      {"###", R(0.4), "  0"},
      {"$$######,.##", Narrow(L("0.005")), "       $0.00"},  // 0.00499999...
      {"$$######,.##", R(1.005), "       $1.01"},            // 1.00499999..., decided on 100500000
      // The "0" before the point only where the fill leaves room for it.
      {"#.#", R(-0.5), "-.5"},
      {".##", R(0.125), ".13"},
      {".##", R(5), "%5.00"},
      {"$$", R(0), "$0"},
      {"$$", R(12), "%$12"},
      // Digits beyond the figure's decimal form are zeros.
      {"#.##########", Real(1) / Real(3), "0.3333333400"},
      {"#,###,###", R(1234567), "1,234,567"},
      {"##########", R(1e9), "1000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatWithTemplate(c.picture, {c.figure}), c.want) << c.picture << " " << c.want;
}

TEST(FormatWithTemplate, OneFieldTemplateWritesItemsBackToBack) {
  // The picture is 13 wide and each item is padded by itself, so the result is three blocks of 13
  // characters.
  EXPECT_EQ(FormatWithTemplate("$$,###,###.##", {R(1.5), R(22.25), R(333.125)}),
            "        $1.50       $22.25      $333.13");
  EXPECT_EQ(FormatWithTemplate("&", {std::string("$"), std::string("12,500")}), "$12,500");
  // The literal after the field goes with each item.
  EXPECT_EQ(FormatWithTemplate("######,.##_ _%", {L("8.25"), L("1")}), "      8.25 %      1.00 %");
}

// Two fields and three literals make the order visible: literal, field, literal, field, literal.
// In the escape case below, the last "_" has no character after it and so stands for itself.
TEST(FormatWithTemplate, LiteralRunsSurroundFieldsAndTheTemplateStartsOver) {
  const char* picture = "Pay ###.## in ## months!";
  EXPECT_EQ(FormatWithTemplate(picture, {R(12.5), R(36)}), "Pay  12.50 in 36 months!");
  // A third item starts the template again; writing stops before its next field.
  EXPECT_EQ(FormatWithTemplate(picture, {R(1), R(2), R(3)}),
            "Pay   1.00 in  2 months!Pay   3.00 in ");
  // With the items used up, the literal between the two fields is still written, but " months!" is
  // not, because it follows a field that got no item.
  EXPECT_EQ(FormatWithTemplate(picture, {R(1)}), "Pay   1.00 in ");
  // "_" shows the next character as it is, even a template character.
  // An escaped "$" no longer starts a "$$".
  EXPECT_EQ(FormatWithTemplate("_#_&_$$## _", {R(5)}), "#&$$ 5 _");
  // The field ends with its two decimal places, so the second point is a literal.
  EXPECT_EQ(FormatWithTemplate("[&] $$#,###.##.", {std::string("due"), R(1234.5)}),
            "[due]  $1,234.50.");
  // A text field writes the text whole, however long, with no fill.
  EXPECT_EQ(FormatWithTemplate("(&)", {std::string("")}), "()");
  // Nothing to write: nothing written, whatever the template.
  EXPECT_EQ(FormatWithTemplate("no field", {}), "");
}

TEST(FormatWithTemplate, AppendsToWhatIsThere) {
  std::string out = "Rate:";
  const std::vector<TemplateItem> items = {L("8.25")};
  // This overload adds to the caller's string and must leave "Rate:" in place. The field is 5
  // wide, which accounts for the space before 8.25.
  FormatWithTemplate("##.##_%", items, out);
  EXPECT_EQ(out, "Rate: 8.25%");
}

TEST(FormatWithTemplate, MisuseRaisesIllegalFunctionCall) {
  struct Case {
    const char* picture;
    std::vector<TemplateItem> items;
  };
  // An item needs a field of its own kind. In the last case the first text fits "&" and the error
  // comes from the second, so the kind is checked for later fields too.
  const std::vector<Case> cases = {
      {"no field here", {R(1)}},
      {"", {std::string("x")}},
      {"_#_$_$_._#", {R(1)}},        // every template character escaped
      {"&", {R(1)}},                 // a figure for a text field
      {"###", {std::string("12")}},  // a text for a numeric field
      {"& ###", {std::string("a"), std::string("b")}},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(Raises(ErrorNumber::IllegalFunctionCallError, [&] {
      FormatWithTemplate(c.picture, c.items, out);
    })) << c.picture;
  }
}

TEST(ParsePictureTemplate, ReadsFieldsAndLiterals) {
  struct Case {
    const char* picture;
    // Here p counts the positions before the point and d those after it. A "$$" counts as two and
    // a comma as one: "$$#,###.##" has 2 + 1 + 1 + 3 = 7.
    int p, d;
    bool point, dollar, commas;
    int width;
  };
  const Case cases[] = {
      {"$$##,###.##", 8, 2, true, true, true, 11},
      {"$$#,###.##", 7, 2, true, true, true, 10},
      {"$$#,###,###.##", 11, 2, true, true, true, 14},
      {"$$,###,###.##", 10, 2, true, true, true, 13},
      {"$$######,.##", 9, 2, true, true, true, 12},
      {"######,.##_ _%", 7, 2, true, false, true, 10},
      {"###", 3, 0, false, false, false, 3},
      {"##.#", 2, 1, true, false, false, 4},
      {".##", 0, 2, true, false, false, 3},
      {"##.", 2, 0, false, false, false, 2},  // a point needs a "#" after it
  };
  for (const Case& c : cases) {
    const PictureTemplate t = ParsePictureTemplate(c.picture);
    // Stops the test here on a wrong count, since fields[0] below must exist.
    ASSERT_EQ(t.fields.size(), 1u) << c.picture;
    const TemplateField& f = t.fields[0];
    EXPECT_EQ(f.kind, TemplateField::Kind::Numeric) << c.picture;
    EXPECT_EQ(f.integer_positions, c.p) << c.picture;
    EXPECT_EQ(f.decimal_places, c.d) << c.picture;
    EXPECT_EQ(f.has_point, c.point) << c.picture;
    EXPECT_EQ(f.floating_dollar, c.dollar) << c.picture;
    EXPECT_EQ(f.comma_grouping, c.commas) << c.picture;
    // The point itself takes one position: "##.#" is 2 + 1 + 1 = 4 wide.
    EXPECT_EQ(f.integer_positions + (f.has_point ? f.decimal_places + 1 : 0), c.width) << c.picture;
  }

  // There is one literal more than there are fields: literal i stands before field i, and the last
  // one ends the template. Neighbouring fields such as "&&" therefore have an empty literal
  // between them.
  const PictureTemplate mixed = ParsePictureTemplate("Pay ###.## in ## months_!&&x");
  ASSERT_EQ(mixed.fields.size(), 4u);
  EXPECT_EQ(mixed.literals, (std::vector<std::string>{"Pay ", " in ", " months!", "", "x"}));
  EXPECT_EQ(mixed.fields[2].kind, TemplateField::Kind::Text);
  EXPECT_EQ(mixed.fields[3].kind, TemplateField::Kind::Text);

  // A single "$", and commas or points with no "#" beside them, are plain text. With no field, the
  // whole picture is the one literal.
  const PictureTemplate none = ParsePictureTemplate("$ 1,000. %");
  EXPECT_TRUE(none.fields.empty());
  EXPECT_EQ(none.literals, (std::vector<std::string>{"$ 1,000. %"}));
}

}  // namespace
}  // namespace debtrix
