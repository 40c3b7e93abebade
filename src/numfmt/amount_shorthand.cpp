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

Real ParseAmountShorthand(std::string_view text) {
  const std::string working = RemoveCommas(text);
  std::string_view figure = working;
  if (!figure.empty() && (figure.back() == 'K' || figure.back() == 'k')) {
    figure.remove_suffix(1);
    // Multiplied at 56 bits and narrowed once: "4.044K" is 4044, where 1000
    // times the Real nearest 4.044 would be 4044.000244.
    static const LongReal kThousand = LongReal::FromInt(1000);
    return Narrow(TextToNumber(figure) * kThousand);
  }
  return TextToFigure(figure);
}

}  // namespace debtrix
