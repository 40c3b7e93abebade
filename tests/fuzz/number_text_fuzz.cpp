// Fuzzes the number texts: any answer text read as a number, the plain text
// of that number, and picture templates with figures and texts.
//
// Input: the whole of it is read as a number text. Then the first byte gives
// the template's length; the template follows, and after it the items,
// separated by "|": an item starting with '"' is a text, one starting with
// "L" a LongReal read from the rest, anything else a Real read from it.
//
// Only a RaisedError of the expected kind may come out; anything else, or a
// broken invariant, stops the fuzzer. Every fast way must also give exactly
// what its general way gives.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/errors.h"
#include "numfmt/general_paths.h"
#include "numfmt/long_real.h"
#include "numfmt/picture_template.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"

namespace {

using namespace debtrix;

constexpr size_t kLongestText = 255;
constexpr size_t kMostItems = 16;

void Require(bool holds) {
  if (!holds) std::abort();
}

void CheckPlainFigure(Real x) {
  const std::string text = PlainFigureText(x);
  Require(text == PlainFigureTextGeneral(x));
  Require(PlainFigureText(LongReal::FromReal(x)) == PlainFigureTextGeneral(LongReal::FromReal(x)));
  Require(!text.empty() && text.size() <= 13);
  Require(text[0] == ' ' || text[0] == '-');
  Require((text[0] == '-') == x.IsNegative());
  // Seven significant digits read back to within half a unit of the seventh;
  // only next to the largest Real can they round past it.
  try {
    const double back = Narrow(TextToNumber(text)).ToDouble();
    Require(std::fabs(back - x.ToDouble()) <= std::fabs(x.ToDouble()) * 5.7e-7);
  } catch (const RaisedError& e) {
    Require(e.number == ErrorNumber::OverflowError && std::fabs(x.ToDouble()) > 1.7014115e38);
  }
}

// The reading's value or its error, for comparing two readings.
std::pair<LongReal, int> ReadOrError(std::string_view text) {
  try {
    return {TextToNumber(text), 0};
  } catch (const RaisedError& e) {
    return {LongReal(), static_cast<int>(e.number)};
  }
}

// Where the scan says the reading stops, it does: the text up to there
// reads the same, and a foreign byte put there changes nothing.
void CheckScan(std::string_view text) {
  const NumberTextUse use = ScanNumberText(text);
  Require(use.used <= text.size());
  const std::pair<LongReal, int> whole = ReadOrError(text);
  Require(ReadOrError(text.substr(0, use.used)) == whole);
  std::string marked(text.substr(0, use.used));
  marked += 'Z';
  marked += text.substr(use.used);
  Require(ReadOrError(marked) == whole);
  if (whole.second == 0 && !whole.first.IsZero()) Require(use.negative == whole.first.negative());
}

void CheckNumberText(std::string_view text) {
  CheckScan(text);
  LongReal value;
  try {
    value = TextToNumber(text);
  } catch (const RaisedError& e) {
    Require(e.number == ErrorNumber::OverflowError);
    bool general_raised = false;
    try {
      TextToNumberGeneral(text);
    } catch (const RaisedError& general) {
      general_raised = general.number == e.number;
    }
    Require(general_raised);
    return;
  }
  Require(TextToNumberGeneral(text) == value);
  Real narrowed;
  try {
    narrowed = Narrow(value);
  } catch (const RaisedError& e) {
    Require(e.number == ErrorNumber::OverflowError);
    return;
  }
  CheckPlainFigure(narrowed);
}

// Returns false when the piece reads as a figure out of range.
bool ReadItem(std::string_view piece, TemplateItem& item) {
  try {
    if (!piece.empty() && piece[0] == '"') {
      item = std::string(piece.substr(1));
    } else if (!piece.empty() && piece[0] == 'L') {
      item = TextToNumber(piece.substr(1));
    } else {
      item = Narrow(TextToNumber(piece));
    }
    return true;
  } catch (const RaisedError& e) {
    Require(e.number == ErrorNumber::OverflowError);
    return false;
  }
}

void CheckTemplate(std::string_view picture, std::string_view rest) {
  std::vector<TemplateItem> items;
  while (items.size() < kMostItems) {
    const size_t bar = rest.find('|');
    TemplateItem item;
    if (ReadItem(rest.substr(0, bar), item)) items.push_back(std::move(item));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }

  const PictureTemplate parsed = ParsePictureTemplate(picture);
  Require(parsed.literals.size() == parsed.fields.size() + 1);
  // Whether every item goes to a field of its own kind, as the template cycles.
  bool matching = !parsed.fields.empty();
  for (size_t i = 0; matching && i < items.size(); ++i) {
    const bool text_field =
        parsed.fields[i % parsed.fields.size()].kind == TemplateField::Kind::Text;
    matching = text_field == std::holds_alternative<std::string>(items[i]);
  }

  // The general way writes the same, and raises the same after it.
  std::string general_out;
  int general_error = 0;
  try {
    FormatWithTemplateGeneral(picture, items, general_out);
  } catch (const RaisedError& e) {
    general_error = static_cast<int>(e.number);
  }
  std::string out;
  try {
    FormatWithTemplate(picture, items, out);
    Require(general_error == 0 && out == general_out);
  } catch (const RaisedError& e) {
    Require(general_error == static_cast<int>(e.number) && out == general_out);
    Require(e.number == ErrorNumber::IllegalFunctionCallError);
    Require(!matching || items.empty());
    return;
  }
  Require(matching || items.empty());

  // One numeric field and one figure: the field is exactly its width unless
  // the figure outgrew it, and then it is marked "%".
  if (parsed.fields.size() == 1 && items.size() == 1 &&
      parsed.fields[0].kind == TemplateField::Kind::Numeric) {
    const TemplateField& f = parsed.fields[0];
    const std::string& before = parsed.literals[0];
    const std::string& after = parsed.literals[1];
    Require(out.size() >= before.size() + after.size());
    Require(out.compare(0, before.size(), before) == 0);
    Require(out.compare(out.size() - after.size(), after.size(), after) == 0);
    const std::string_view field(out.data() + before.size(),
                                 out.size() - before.size() - after.size());
    const size_t width =
        static_cast<size_t>(f.integer_positions + (f.has_point ? f.decimal_places + 1 : 0));
    if (!field.empty() && field[0] == '%') {
      Require(field.size() > width);
    } else {
      Require(field.size() == width);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLongestText) return 0;  // an answer is at most 255 characters
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckNumberText(input);
  if (size == 0) return 0;
  const size_t picture_length = std::min<size_t>(data[0], size - 1);
  CheckTemplate(input.substr(1, picture_length), input.substr(1 + picture_length));
  return 0;
}
