// Where a page sends the program next. A page never calls the main menu
// itself: it returns a route, and the run loop goes there, so the call stack
// does not grow however long the program runs.
#pragma once

namespace debtrix {

// The main menu from its start, or the exit.
enum class Route { MainMenu, Exit };

}  // namespace debtrix
