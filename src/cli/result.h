// One calculation's result as the command line hands it on: the result
// page's text rows (each as the screen shows it, outer blanks trimmed) and
// its figures by name, each with the text the page shows and the digits of
// that text.
//
//   regular payment of 877.5709 through "$$##,###.##":
//     shown "    $877.57", digits "877.57"
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace debtrix {

struct Figure {
  std::string_view name;  // snake_case
  std::string shown;      // as written on the page
  std::string digits;     // a JSON number: no "$", no separators, no blanks
};

inline constexpr size_t kMaxFigures = 8;

struct Result {
  std::vector<std::string> rows;
  std::array<Figure, kMaxFigures> figures;
  size_t figure_count = 0;
  bool with_rows = true;  // a loan tape needs the figures alone

  // Empties the record, keeping its buffers for the next case.
  void Clear() {
    rows.clear();
    figure_count = 0;
  }
  // The next figure slot, named.
  Figure& AddFigure(std::string_view name);
  // Adds a row, outer blanks trimmed (when rows are wanted).
  void AddRow(std::string_view row);
};

}  // namespace debtrix
