#include "ui/figure_output.h"

#include <string>

#include "numfmt/plain_figure.h"

namespace debtrix {
namespace {

void WriteBare(Screen& screen, std::string text) {
  text.push_back(' ');
  const int room = Screen::kColumns - screen.cursor_column() + 1;
  if (static_cast<int>(text.size()) > room && screen.cursor_column() != 1) screen.EndLine();
  screen.Write(text);
}

}  // namespace

void WriteBareFigure(Screen& screen, Real x) {
  WriteBare(screen, PlainFigureText(x));
}
void WriteBareFigure(Screen& screen, int whole) {
  WriteBare(screen, PlainFigureText(whole));
}

void WriteWithTemplate(Screen& screen, std::string_view text,
                       std::initializer_list<TemplateItem> items) {
  std::string out;
  FormatWithTemplate(text, std::span<const TemplateItem>(items.begin(), items.size()), out);
  screen.Write(out);
}

}  // namespace debtrix
