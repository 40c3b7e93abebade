#include "numfmt/amount_shorthand.h"

#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"

namespace debtrix {

std::string RemoveCommas(std::string_view text) {
  std::string working;
  working.reserve(text.size());
  for (char c : text) {
    if (c != ',') working.push_back(c);
  }
  return working;
}

LongReal ParseAmountShorthandLong(std::string_view text) {
  // Most answers hold no comma: then the working text is the text itself.
  std::string working;
  std::string_view figure = text;
  if (figure.find(',') != std::string_view::npos) {
    working = RemoveCommas(text);
    figure = working;
  }
  if (!figure.empty() && (figure.back() == 'K' || figure.back() == 'k')) {
    figure.remove_suffix(1);
    constexpr LongReal kThousand(1000);
    return TextToNumber(figure) * kThousand;
  }
  return TextToNumber(figure);
}

ShorthandUse ScanAmountShorthand(std::string_view text) {
  std::string working;
  std::string_view figure = text;
  if (figure.find(',') != std::string_view::npos) {
    working = RemoveCommas(text);
    figure = working;
  }
  if (!figure.empty() && (figure.back() == 'K' || figure.back() == 'k')) figure.remove_suffix(1);
  const NumberTextUse use = ScanNumberText(figure);
  return {use.used == figure.size() && !use.marked, use.negative};
}

Real ParseAmountShorthand(std::string_view text) {
  // Multiplied at 56 bits and narrowed once: "4.044K" is 4044, where 1000
  // times the Real nearest 4.044 would be 4044.000244.
  return Narrow(ParseAmountShorthandLong(text));
}

}  // namespace debtrix
