// The common ending of a result page: the function bar, and the
// print-this-page cycle.
#pragma once

#include <functional>
#include <string_view>

#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

// A result page's heading: the title in white on row 4 from `column`, and
// under it the 39-dash rule from (5, 40); leaves 7 on 0.
void WriteResultTitle(Screen& screen, int column, std::string_view title);
// The 39-dash rule from (row, 40) in the current colour.
void WriteResultRule(Screen& screen, int row);

// The two ways of drawing a result page that its calculation hands over:
// in full (ResultWindow, then the texts) and the texts alone (for printing).
struct ResultPage {
  std::function<void(Session&)> draw_full;
  std::function<void(Session&)> draw_texts;
};

// The usual page: in full it is ResultWindow followed by the texts.
ResultPage WindowedResultPage(std::function<void(Session&)> write_texts);

// Runs after the page's texts have been written. PRINT clears the screen,
// sets PrintPageFlag, writes the texts alone, prints the screen, redraws the
// canvas, clears the flag and draws the page in full; INFO shows the
// documentation page and the bar again; MAIN and EXIT leave.
Route ResultPageEnding(Session& session, const ResultPage& page);

}  // namespace debtrix
