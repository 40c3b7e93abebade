#include "calc/result_page.h"

#include "info/documentation_page.h"
#include "ui/canvas.h"
#include "ui/function_bar.h"

namespace debtrix {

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

Route ResultPageEnding(Session& session, const ResultPage& page) {
  bool& print_page_flag = session.state.print_page_flag;
  for (;;) {
    if (print_page_flag) {
      // The screen holds the page's texts alone: that is what is printed.
      PrintScreen(session);
      InitCanvas(session);
      print_page_flag = false;
      page.draw_full(session);
      continue;
    }
    BarItems(session);
    switch (FunctionBar(session)) {
      case kBarMain:
        return Route::MainMenu;
      case kBarPrint:
        // Cleared in 7 on 0, the colour the bar leaves.
        session.screen.Clear();
        print_page_flag = true;
        page.draw_texts(session);
        break;
      case kBarInfo:
        DocumentationPage(session);
        break;
      default:
        return Route::Exit;
    }
  }
}

}  // namespace debtrix
