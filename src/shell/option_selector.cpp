#include "shell/option_selector.h"

#include <string_view>

#include "entry/answers.h"
#include "errors/errors.h"
#include "numfmt/long_real.h"
#include "numfmt/text_to_number.h"
#include "ui/canvas.h"
#include "ui/figure_output.h"

namespace debtrix {

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

constexpr std::string_view kHelpText =
    "Use \x18 \x19 cursor keys to select options or \x1b \x1a cursor keys to exit";

void DrawOption(Screen& screen, const MenuEntry& entry, int foreground, int background) {
  screen.SetCursor(entry.row, entry.column);
  screen.SetColour(foreground, background);
  screen.WriteLine(entry.text);
}

void Highlight(Screen& screen, const MenuEntry& entry) {
  DrawOption(screen, entry, 15, 0);
}
void Unhighlight(Screen& screen, const MenuEntry& entry) {
  DrawOption(screen, entry, 0, 7);
}

// The digit plus the number of the hidden entry. A number too large raises
// OverflowError with the colour at 0 on 7 rather than the entry's black on
// black, since the trap writes its message in the current colour.
Real HiddenChoice(Screen& screen, const LongReal& digit, const AnswerText& hidden) {
  try {
    return Narrow(digit + TextToNumber(hidden));
  } catch (const RaisedError& error) {
    if (error.number == ErrorNumber::OverflowError) screen.SetColour(0, 7);
    throw;
  }
}

}  // namespace

Real OptionSelector(Session& session, const MenuTable& table) {
  Screen& screen = session.screen;
  const int n = table.count;
  screen.SetCursor(1, 69);
  screen.SetColour(0, 7);
  screen.WriteLine("    MENU   ");
  ShowBandText(session, 24, 10, kHelpText);
  int current = 1;
  if (session.platform.num_lock()) session.platform.set_num_lock(false);

  // After a number past the last option, option 1 is current but shows no
  // highlight until the next key has been handled.
  bool show_highlight = true;
  for (;;) {
    if (show_highlight) Highlight(screen, table.entries[current]);
    show_highlight = true;
    const Key key = session.ReadKey();
    const MenuEntry& entry = table.entries[current];

    // An extended key is tested by its scan code; one that is not a cursor
    // key then goes on like a typed key of that code.
    uint8_t typed = key.code;
    if (key.extended()) {
      switch (key.scan) {
        case scan::kDown:
          Unhighlight(screen, entry);
          current = current + 1 > n ? 1 : current + 1;
          continue;
        case scan::kUp:
          Unhighlight(screen, entry);
          current = current - 1 < 1 ? n : current - 1;
          continue;
        case scan::kRight:
        case scan::kLeft:
          Unhighlight(screen, entry);
          RestoreMessageRow(session);
          RestoreKeyHelpRow(session);
          return Real(n + 1);
        default:
          typed = key.scan;
          break;
      }
    }

    if (typed == kEnter) {
      Unhighlight(screen, entry);
      RestoreMessageRow(session);
      RestoreKeyHelpRow(session);
      return Real(current);
    }
    if (typed == kEsc) {
      // Rows 22 and 24 are left for the caller to redraw.
      Unhighlight(screen, entry);
      return Real(n + 1);
    }
    const char key_text = static_cast<char>(typed);
    const LongReal digit = TextToNumber(std::string_view(&key_text, 1));
    if (digit.IsZero()) continue;  // "0", letters and the rest redraw the highlight

    Unhighlight(screen, entry);
    screen.SetColour(0, 0);  // the hidden entry shows nothing
    const AnswerText hidden = AskFieldAnswer(session, 22, 3, " ", false);
    const Real choice = HiddenChoice(screen, digit, hidden);
    if (choice > Real(n)) {
      current = 1;
      show_highlight = false;
      continue;
    }
    screen.SetCursor(22, 3);
    screen.SetColour(15, 0);
    screen.Write("SELECT");
    screen.SetColour(7, 0);
    screen.Write(" ITEM # -> ");
    WriteBareFigure(screen, choice);
    screen.EndLine();
    RestoreMessageRow(session);
    return choice;
  }
}

}  // namespace debtrix
