// What a left click stands for, judged by what the screen shows: the keys a
// user would press to do the same. The terminal turns clicks into these
// keys, so every page sees only the keys it already knows.
//
//   main menu, click on an option      -> Up or Down to it, then Enter
//   main menu, click on a bar slot     -> Right (to the bar), Right to the
//                                         slot, Enter
//   function bar, click on a slot      -> Right to the slot, Enter
//   schedule pause, click anywhere     -> Enter (the next page)
//   anything else (a Y/N or 1/2 question, an answer, the bar's empty
//   slots, the rest of the screen)     -> nothing
#pragma once

#include <vector>

#include "ui/platform.h"
#include "ui/screen.h"

namespace debtrix {

// row and column on the 80 x 25 screen, from 1.
std::vector<Key> KeysForClick(const Screen& screen, int row, int column);

}  // namespace debtrix
