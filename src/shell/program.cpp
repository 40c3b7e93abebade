#include "shell/program.h"

#include <array>
#include <optional>

#include "calc/final_payment.h"
#include "calc/loan_analysis.h"
#include "calc/loan_term.h"
#include "calc/mortgage.h"
#include "calc/regular_payment.h"
#include "calc/remaining_balance.h"
#include "info/documentation_page.h"
#include "numfmt/real_math.h"
#include "shell/option_selector.h"
#include "ui/canvas.h"
#include "ui/error_trap.h"
#include "ui/function_bar.h"
#include "ui/route.h"
#include "ui/session.h"

namespace debtrix {

namespace {

// Where the run loop goes next. Every page returns to this loop, so the call
// stack stays flat however long the session runs.
enum class Step { StartUp, MenuStart, MenuWindow, MenuBar, Exit };

using CalculationPage = Route (*)(Session&);

// Menu options 1 to 6.
constexpr std::array<CalculationPage, 6> kCalculations{
    LoanAnalysisPage,     RegularPaymentPage, FinalPaymentPage,
    RemainingBalancePage, LoanTermPage,       MortgagePage,
};

MenuTable MainMenuTable() {
  MenuTable table;
  table.entries[1] = {6, 4, "1. Loan Analysis, Missing Factors  "};
  table.entries[2] = {7, 4, "2. Calculate Regular Loan Payments "};
  table.entries[3] = {8, 4, "3. Calculate Last Loan Payment     "};
  table.entries[4] = {9, 4, "4. Calculate Remaining Loan Balance"};
  table.entries[5] = {10, 4, "5. Calculate Loan Term             "};
  table.entries[6] = {11, 4, "6. Mortgage Amortization Table     "};
  table.count = 6;
  return table;
}

Step StepAfter(Route route) {
  switch (route) {
    case Route::MainMenu:
      return Step::MenuStart;
    case Route::Exit:
      return Step::Exit;
  }
  return Step::MenuStart;
}

void StartUp(Session& session, bool text_mode_set) {
  // Selecting the text mode clears the screen; on a restart it is already
  // selected, so the screen is left as the trap left it.
  if (!text_mode_set) session.screen.Clear();
  session.ResetState();
  InitCanvas(session);
  BarItems(session);
}

void WriteTitle(Session& session) {
  Screen& screen = session.screen;
  screen.SetCursor(1, 2);
  screen.SetColour(0, 7);
  screen.WriteLine("Debtrix- Loan, Mortgage and Debt Calculations");
}

// The menu window, its options and the choice; returns the step it leads to.
Step MenuFromWindow(Session& session) {
  Screen& screen = session.screen;
  MenuWindow(session);
  screen.SetColour(0, 7);
  screen.SetCursor(4, 5);
  screen.WriteLine("Debtrix- Main Menu");
  const MenuTable table = MainMenuTable();
  for (int option = 1; option <= table.count; ++option) {
    const MenuEntry& entry = table.entries[option];
    screen.SetCursor(entry.row, entry.column);
    screen.WriteLine(entry.text);
  }
  screen.SetCursor(12, 4);
  screen.WriteLine("-----------------------------------");
  screen.SetCursor(13, 4);
  screen.WriteLine("Please Select Option");

  const Real choice = OptionSelector(session, table);
  ShowEnterBar(session);
  // Halves round away from zero; below -32768 this raises OverflowError.
  const int option = RoundToWhole(choice);
  if (option < 0) Raise(ErrorNumber::IllegalFunctionCallError);
  if (option >= 1 && option <= table.count) return StepAfter(kCalculations[option - 1](session));
  return Step::MenuBar;  // 0, and N + 1 from the cursor keys or Esc
}

// The main menu's own function bar.
Step MenuBar(Session& session) {
  switch (RunBar(session, DocumentationPage)) {
    case BarChoice::Main:
    case BarChoice::Print:  // nothing to print here
      return Step::MenuWindow;
    case BarChoice::Exit:
      break;
  }
  return Step::Exit;
}

int ExitProgram(Session& session) {
  // The bar leaves 7 on 0, so the screen is cleared to a plain blank.
  session.screen.Clear();
  session.platform.Present(session.screen);
  return 0;
}

}  // namespace

int RunProgram(Platform& platform, const StartUpObserver& observer) {
  Session session(platform);
  bool text_mode_set = false;
  Step step = Step::StartUp;
  for (;;) {
    std::optional<ErrorNumber> raised;
    try {
      switch (step) {
        case Step::StartUp:
          StartUp(session, text_mode_set);
          text_mode_set = true;
          if (observer) observer(session);
          step = Step::MenuStart;
          break;
        case Step::MenuStart:
          WriteTitle(session);
          step = Step::MenuWindow;
          break;
        case Step::MenuWindow:
          step = MenuFromWindow(session);
          break;
        case Step::MenuBar:
          step = MenuBar(session);
          break;
        case Step::Exit:
          return ExitProgram(session);
      }
    } catch (const RaisedError& error) {
      // What reaches here restarts the program: the page restarts and the
      // refused answers were caught nearer their raise.
      raised = error.number;
    }
    if (raised) {
      ErrorTrap(session, *raised);
      step = Step::StartUp;
    }
  }
}

}  // namespace debtrix
