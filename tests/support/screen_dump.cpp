/*
 * Turns a screen into text and holds it, byte for byte, against a file on disk.
 * CompareWithReference drives the work: it builds the path and the dump, then either writes the
 * file or reads it back and compares the two strings. Only when they differ are both split into
 * lines and cells to name the places. The splitting relies on the exact layout that ScreenDump
 * writes, so the two must change together, and a changed layout makes the stored files differ.
 */
#include "support/screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "ui/cp437.h"

namespace debtrix::testing {
namespace {

constexpr int kShownDifferences = 8;

void AppendGlyph(std::string& out, uint8_t character) {
  AppendUtf8(out, character == 0 ? U'\u2400' : Cp437ToUnicode(character));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The glyphs of a dumped text row, one string each.
std::vector<std::string> Glyphs(const std::string& row) {
  std::vector<std::string> glyphs;
  for (size_t i = 0; i < row.size();) {
    const auto lead = static_cast<unsigned char>(row[i]);
    // The lead byte of a UTF-8 sequence gives its length: the glyph for character 0, U+2400, is E2
    // 90 80, and 0xE2 falls in the three-byte range.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    glyphs.push_back(row.substr(i, length));
    i += length;
  }
  return glyphs;
}

std::string CellText(const std::vector<std::string>& glyphs, const std::string& attributes,
                     int column) {
  const size_t at = static_cast<size_t>(column - 1);
  const std::string glyph = at < glyphs.size() ? glyphs[at] : "(none)";
  const std::string attribute =
      2 * at + 2 <= attributes.size() ? attributes.substr(2 * at, 2) : "??";
  return "'" + glyph + "' " + attribute;
}

bool UpdateRequested() {
  const char* update = std::getenv("DEBTRIX_UPDATE_SCREENS");
  return update != nullptr && std::string(update) == "1";
}

}  // namespace

std::string ScreenDump(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column)
      AppendGlyph(out, screen.At(row, column).character);
    out.push_back('\n');
  }
  out += "--\n";
  for (int row = 1; row <= Screen::kRows; ++row) out += screen.RowAttributes(row) + "\n";
  return out;
}

std::string ScreenReferencePath(std::string_view folder, std::string_view name) {
  const char* source = std::getenv("DEBTRIX_SOURCE_DIR");
  // An empty variable counts as unset; otherwise the path would begin with "/" and point at the
  // root instead of the working directory.
  std::string path = source != nullptr && *source != '\0' ? std::string(source) + "/" : "";
  path += "tests/";
  path += folder;
  path += "/screens/";
  path += name;
  path += ".txt";
  return path;
}

std::string CompareWithReference(const Screen& screen, std::string_view folder,
                                 std::string_view name) {
  const std::string path = ScreenReferencePath(folder, name);
  const std::string actual = ScreenDump(screen);
  if (UpdateRequested()) {
    // Binary mode here and in the read below keeps line ends untranslated, which the byte
    // comparison needs.
    std::ofstream(path, std::ios::binary) << actual;
    std::fprintf(stderr, "screen reference written: %s\n", path.c_str());
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return "no screen reference " + path +
           "; write it with DEBTRIX_UPDATE_SCREENS=1, check it, commit it\n" + actual;
  }
  std::ostringstream read;
  read << in.rdbuf();
  const std::string expected = read.str();
  if (expected == actual) return "";

  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(actual);
  std::string report = "screen differs from " + path + " (DEBTRIX_UPDATE_SCREENS=1 rewrites it):\n";
  int shown = 0;
  for (int row = 1; row <= Screen::kRows && shown < kShownDifferences; ++row) {
    const size_t text_line = static_cast<size_t>(row - 1);
    const size_t attribute_line = static_cast<size_t>(Screen::kRows + row);
    const std::string empty;
    // Only the file's lines need the bounds check, as it may be cut short; the fresh dump has
    // every line.
    const std::vector<std::string> want_glyphs =
        Glyphs(text_line < want.size() ? want[text_line] : empty);
    const std::vector<std::string> got_glyphs = Glyphs(got[text_line]);
    const std::string& want_attributes =
        attribute_line < want.size() ? want[attribute_line] : empty;
    const std::string& got_attributes = got[attribute_line];
    for (int column = 1; column <= Screen::kColumns && shown < kShownDifferences; ++column) {
      const std::string expected_cell = CellText(want_glyphs, want_attributes, column);
      const std::string actual_cell = CellText(got_glyphs, got_attributes, column);
      if (expected_cell != actual_cell) {
        report += "  (" + std::to_string(row) + ", " + std::to_string(column) + "): expected " +
                  expected_cell + ", got " + actual_cell + "\n";
        ++shown;
      }
    }
  }
  // Reached when the bytes differ but no compared cell does, for example when the file has
  // carriage returns at its line ends or lacks the last newline.
  if (shown == 0) report += "  (the file's layout differs)\n";
  report += "the screen as it is:\n" + actual;
  return report;
}

}  // namespace debtrix::testing
