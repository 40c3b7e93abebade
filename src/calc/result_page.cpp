#include "calc/result_page.h"

#include "info/documentation_page.h"
#include "ui/canvas.h"
#include "ui/function_bar.h"

namespace debtrix {

void WriteResultTitle(Screen& screen, int column, std::string_view title) {
  screen.SetCursor(4, column);
  screen.SetColour(15, 0);
  screen.WriteLine(title);
  screen.SetColour(7, 0);
  WriteResultRule(screen, 5);
}

void WriteResultRule(Screen& screen, int row) {
  screen.SetCursor(row, 40);
  screen.WriteLine("---------------------------------------");
}

ResultPage WindowedResultPage(std::function<void(Session&)> write_texts) {
  return ResultPage{
      .draw_full =
          [write_texts](Session& s) {
            ResultWindow(s);
            write_texts(s);
          },
      .draw_texts = write_texts,
  };
}

namespace {

// Prints the page: the screen cleared in 7 on 0 (the colour the bar leaves)
// and the texts alone written, unless PrintPageFlag says that is done; then
// the print, the canvas and the page in full again.
void PrintPage(Session& session, const ResultPage& page) {
  bool& print_page_flag = session.state.print_page_flag;
  if (!print_page_flag) {
    session.screen.Clear();
    print_page_flag = true;
    page.draw_texts(session);
  }
  PrintScreen(session);
  InitCanvas(session);
  print_page_flag = false;
  page.draw_full(session);
}

}  // namespace

Route ResultPageEnding(Session& session, const ResultPage& page) {
  if (session.state.print_page_flag) PrintPage(session, page);
  for (;;) {
    switch (RunBar(session, DocumentationPage)) {
      case BarChoice::Main:
        return Route::MainMenu;
      case BarChoice::Print:
        PrintPage(session, page);
        break;
      case BarChoice::Exit:
        return Route::Exit;
    }
  }
}

}  // namespace debtrix
