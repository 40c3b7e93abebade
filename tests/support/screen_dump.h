// Screen references: the whole Screen as text a person can read and check,
// 25 rows of characters and 25 rows of attributes, compared with a committed
// file, the way screen dumps are compared in terminal test suites.
//
//   rows 1-25:  each row's 80 characters as UTF-8 code page 437 glyphs,
//               character 0 as "␀" (so that it is not taken for a blank)
//   a line "--"
//   rows 1-25:  each row's 80 attributes, two hex digits a cell ("07" is
//               7 on 0, "78" the bands' 8 on 7, "8f" blinking white)
#pragma once

#include <string>
#include <string_view>

#include "ui/screen.h"

namespace debtrix::testing {

std::string ScreenDump(const Screen& screen);

// Where the reference NAME of a test folder lives: FOLDER/screens/NAME.txt
// under tests/ of the source tree (DEBTRIX_SOURCE_DIR, else the working
// directory).
std::string ScreenReferencePath(std::string_view folder, std::string_view name);

// "" when the screen is the reference; else what differs: the first
// differing cells (row, column, the expected and the actual character and
// attribute), or that the reference is missing. With DEBTRIX_UPDATE_SCREENS=1
// in the environment the reference is written afresh instead (and "" comes
// back), to be read over in the diff before it is committed.
std::string CompareWithReference(const Screen& screen, std::string_view folder,
                                 std::string_view name);

}  // namespace debtrix::testing
