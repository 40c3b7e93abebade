#include "cli/figure_text.h"

#include <array>

#include "cli/reading_memo.h"
#include "numfmt/picture_template.h"
#include "numfmt/plain_figure.h"

namespace debtrix {
namespace {

// Longer shown figures (a very wide template) take the general way.
constexpr size_t kMaxShownFigure = 64;

}  // namespace
namespace {

std::string_view Record(Figure& figure) {
  ShownDigits(figure.shown, figure.digits);
  return figure.shown;
}

}  // namespace

void ShownDigits(std::string_view shown, std::string& digits) {
  // A shown figure is short: build it in place, then hand it over once.
  char out[2 * kMaxShownFigure];
  size_t n = 0;
  if (shown.size() > kMaxShownFigure) {
    digits.clear();
    for (const char c : shown) {
      if (c == '$' || c == ',' || c == ' ' || c == '%') continue;
      if (c == '.' && (digits.empty() || digits == "-")) digits += '0';
      digits += c;
    }
    return;
  }
  for (const char c : shown) {
    if (c == '$' || c == ',' || c == ' ' || c == '%') continue;
    if (c == '.' && (n == 0 || (n == 1 && out[0] == '-'))) out[n++] = '0';
    out[n++] = c;
  }
  digits.assign(out, n);
}

std::string_view PictureFigure(Result& result, std::string_view name, std::string_view picture,
                               Real x) {
  Figure& figure = result.AddFigure(name);
  const std::array<TemplateItem, 1> item{x};
  FormatWithTemplate(picture, item, figure.shown);
  return Record(figure);
}

std::string_view PictureFigure(Result& result, std::string_view name, std::string_view picture,
                               const LongReal& x) {
  Figure& figure = result.AddFigure(name);
  const std::array<TemplateItem, 1> item{x};
  FormatWithTemplate(picture, item, figure.shown);
  return Record(figure);
}

std::string_view PlainFigure(Result& result, std::string_view name, Real x) {
  Figure& figure = result.AddFigure(name);
  figure.shown = MemoPlainFigureText(x);
  return Record(figure);
}

std::string_view PlainFigure(Result& result, std::string_view name, const LongReal& x) {
  Figure& figure = result.AddFigure(name);
  figure.shown = MemoPlainFigureText(x);
  return Record(figure);
}

std::string_view PlainFigure(Result& result, std::string_view name, int whole) {
  Figure& figure = result.AddFigure(name);
  figure.shown = PlainFigureText(whole);
  return Record(figure);
}

}  // namespace debtrix
