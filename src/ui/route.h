// Where a page sends the program next. A page never calls the main menu
// itself: it returns a route, and the run loop goes there, so the call stack
// does not grow however long the program runs.
//
//   a result page's Enter on MAIN -> Route::MainMenu
//   EXIT on a function bar        -> Route::Exit
//
// It lives beside the Session because every page, whatever layer it sits
// in, returns one, and the run loop above them all reads it.
#pragma once

namespace debtrix {

// The main menu from its start, or the exit.
enum class Route { MainMenu, Exit };

}  // namespace debtrix
