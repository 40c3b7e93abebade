// Figures written on the Screen at the cursor, in the current colour.
#pragma once

#include <initializer_list>
#include <string_view>

#include "numfmt/picture_template.h"
#include "numfmt/real.h"
#include "ui/screen.h"

namespace debtrix {

// The plain figure text and one space. When that does not fit between the
// cursor and column 80 and the cursor is not in column 1, the line ends first.
void WriteBareFigure(Screen& screen, Real x);
void WriteBareFigure(Screen& screen, int whole);

// The items through the template, without a line end.
void WriteWithTemplate(Screen& screen, std::string_view text,
                       std::initializer_list<TemplateItem> items);

}  // namespace debtrix
