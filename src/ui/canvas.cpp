/*
 * Paints the screen's fixed background, its bands and its windows, by two paths. Borders, shadows
 * and bar slots go straight to the Screen, in the colour last set there. Shaded fills and band
 * text are packed into registers and pass through BiosServiceCall, which decodes them and carries
 * their attribute along. Both paths draw at the Screen's one cursor, so each shape places it
 * before drawing. Later drawing covers earlier, so backgrounds and fills come before the edges and
 * text on top.
 */
#include "ui/canvas.h"

#include <string>

#include "ui/printer_error.h"

namespace debtrix {

namespace {

constexpr int kVideoInterrupt = 16;
constexpr int kDisplayStringInterrupt = 33;
constexpr int kPrintScreenInterrupt = 5;

constexpr int kSetCursorPosition = 2;
constexpr int kWriteCharacterAndAttribute = 9;
constexpr int kDisplayString = 9;

constexpr uint8_t kLightShade = 176;
constexpr uint8_t kMediumShade = 177;
constexpr uint8_t kDarkShade = 178;
// The low four bits are the foreground and the next three the background: 0x78 is 8 on 7, and 0x07
// is the same as SetColour(7, 0).
constexpr uint8_t kBandAttribute = 0x78;
constexpr uint8_t kPatternAttribute = 0x07;

// Registers are held as ints but count as bytes, so -1 becomes 255: a row of 0 passed to
// ShowBandText turns into row 256 and is refused, not wrapped to the top.
constexpr int LowByte(int value) {
  return value & 0xFF;
}

void VideoService(Session& session, const BiosRegisters& r) {
  Screen& screen = session.screen;
  switch (LowByte(r.ah)) {
    case kSetCursorPosition: {
      // Only page 0 exists; a position off the screen is not taken.
      const int row = LowByte(r.dh) + 1;
      const int column = LowByte(r.dl) + 1;
      // The masked bytes make row and column at least 1, so testing the upper limits is enough. A
      // refused position leaves the cursor where it was.
      if (LowByte(r.bh) == 0 && row <= Screen::kRows && column <= Screen::kColumns)
        screen.SetCursor(row, column);
      break;
    }
    case kWriteCharacterAndAttribute:
      if (LowByte(r.bh) == 0)
        screen.WriteRun(static_cast<uint8_t>(LowByte(r.al)), static_cast<uint8_t>(LowByte(r.bl)),
                        LowByte(r.ch) * 256 + LowByte(r.cl));
      break;
    default:
      break;  // no other video function is used
  }
}

void DisplayStringService(Session& session, const BiosRegisters& r, std::string_view text) {
  if (LowByte(r.ah) != kDisplayString) return;
  // The text ends at its first '$', so "Cost $5" would show as "Cost ".
  const size_t end = text.find('$');
  if (end == std::string_view::npos) return;  // an unterminated string is not shown
  session.screen.WriteKeepingAttributes(text.substr(0, end));
}

// The write-character-and-attribute service at the current cursor.
void Run(Session& session, uint8_t character, uint8_t attribute, int count) {
  // The count is split over two byte registers and rejoined in VideoService: 1600 travels as 6 and
  // 64. Counts must stay below 65536, or the high byte is cut.
  BiosServiceCall(session, {.interrupt = kVideoInterrupt,
                            .ah = kWriteCharacterAndAttribute,
                            .al = character,
                            .bh = 0,
                            .bl = attribute,
                            .ch = count / 256,
                            .cl = count % 256});
}

void WriteAt(Screen& screen, int row, int column, uint8_t character) {
  screen.SetCursor(row, column);
  screen.Write(character);
}

void WriteRepeated(Screen& screen, uint8_t character, int count) {
  for (int i = 0; i < count; ++i) screen.Write(character);
}

}  // namespace

void BiosServiceCall(Session& session, const BiosRegisters& registers, std::string_view text) {
  switch (LowByte(registers.interrupt)) {
    case kDisplayStringInterrupt:
      DisplayStringService(session, registers, text);
      break;
    case kPrintScreenInterrupt:
      // A page that did not reach the printer must not pass for printed.
      if (const PrinterStatus status = session.platform.PrintScreen(session.screen);
          status != PrinterStatus::Ok)
        RaisePrinterError(status);
      break;
    default:
      VideoService(session, registers);
      break;
  }
}

void InitCanvas(Session& session) {
  Screen& screen = session.screen;
  screen.SetColour(7, 0);
  screen.SetCursor(1, 1);
  screen.SetColour(0, 7);
  screen.WriteLine(std::string(Screen::kColumns, ' '));
  ClearWorkArea(session);
  RestoreMessageRow(session);
  screen.SetCursor(23, 1);
  Run(session, kMediumShade, kBandAttribute, Screen::kColumns);
  RestoreKeyHelpRow(session);
  // The seven bar slots hold character 0, which shows as a blank on black.
  for (int slot = 0; slot < 7; ++slot) {
    // Slots start at columns 4, 15 and so on to 70. Nine cells each leave two columns of band
    // between them, and the last ends at column 78.
    screen.SetCursor(23, 4 + 11 * slot);
    screen.SetColour(9, 0);
    WriteRepeated(screen, 0, 9);
    screen.EndLine();
  }
}

void ClearWorkArea(Session& session) {
  // One run of 20 rows x 80 cells covers rows 2-21.
  session.screen.SetCursor(2, 1);
  Run(session, kLightShade, kPatternAttribute, 1600);
}

void RestoreMessageRow(Session& session) {
  session.screen.SetCursor(22, 1);
  Run(session, kLightShade, kBandAttribute, Screen::kColumns);
}

void RestoreKeyHelpRow(Session& session) {
  session.screen.SetCursor(24, 1);
  Run(session, kDarkShade, kBandAttribute, Screen::kColumns);
}

// Takes positions counted from 1, while the service counts from 0: row 24, column 10 is sent as 23
// and 9. The text takes on the colours already in the row, so the band has to be painted first.
void ShowBandText(Session& session, int row, int column, std::string_view text) {
  BiosServiceCall(
      session,
      {.interrupt = kVideoInterrupt, .ah = kSetCursorPosition, .dh = row - 1, .dl = column - 1});
  std::string terminated(text);
  terminated.push_back('$');
  BiosServiceCall(session, {.interrupt = kDisplayStringInterrupt, .ah = kDisplayString},
                  terminated);
}

// The width leaves out the right edge, which stands at left + width. The shadow needs a free
// column at left - 1 and a free row at bottom + 1. The colour is left at 0 on 7.
void DrawShadedWindow(Session& session, int left, int top, int width, int bottom) {
  Screen& screen = session.screen;
  for (int row = top; row <= bottom; ++row) {
    screen.SetCursor(row, left);
    Run(session, ' ', kBandAttribute, width);
  }
  screen.SetColour(0, 7);
  WriteAt(screen, top, left + width, 191);
  WriteAt(screen, top, left, 218);
  // Continues from the cursor just after the left corner, so width - 1 dashes end right before the
  // right corner.
  WriteRepeated(screen, 196, width - 1);
  WriteAt(screen, top + 1, left + width, 179);
  WriteAt(screen, top + 2, left + width, 180);
  // The divider under the title line starts plain at the left column.
  screen.SetCursor(top + 2, left);
  WriteRepeated(screen, 196, width);
  for (int row = top + 3; row <= bottom; ++row) WriteAt(screen, row, left + width, 179);
  // The drop shadow: black cells left of the window and under it.
  screen.SetColour(7, 0);
  for (int row = top + 1; row <= bottom; ++row) WriteAt(screen, row, left - 1, ' ');
  screen.SetCursor(bottom + 1, left - 1);
  WriteRepeated(screen, ' ', width);
  screen.SetColour(0, 7);
}

// Here left and width describe the inside alone: the frame adds a column on both sides and a row
// at bottom + 1. The colour is left at 7 on 0.
void DrawDoubleWindow(Session& session, int left, int top, int width, int bottom) {
  Screen& screen = session.screen;
  screen.SetColour(7, 0);
  WriteAt(screen, top, left - 1, 201);
  screen.SetCursor(top, left);
  Run(session, 205, kPatternAttribute, width);
  WriteAt(screen, top, left + width, 187);
  for (int row = top + 1; row <= bottom; ++row) {
    WriteAt(screen, row, left - 1, 186);
    screen.SetCursor(row, left);
    Run(session, ' ', kPatternAttribute, width);
    WriteAt(screen, row, left + width, 186);
  }
  screen.SetCursor(bottom + 1, left - 1);
  screen.Write(200);
  WriteRepeated(screen, 205, width);
  screen.Write(188);
}

// Takes the same arguments as DrawDoubleWindow; the extra row and two extra columns cover its
// frame. It puts back the work area's shading, not whatever the window had covered.
void EraseDoubleWindow(Session& session, int left, int top, int width, int bottom) {
  for (int row = top; row <= bottom + 1; ++row) {
    session.screen.SetCursor(row, left - 1);
    Run(session, kLightShade, kPatternAttribute, width + 2);
  }
}

void ShowEnterBar(Session& session) {
  Screen& screen = session.screen;
  RestoreMessageRow(session);
  screen.SetCursor(23, 4);
  screen.SetColour(15, 0);
  // The literal is split because E is a hex digit and would otherwise be read as part of the
  // escape. The nine characters exactly fill the first bar slot.
  screen.WriteLine(
      "\x10"
      "ENTER   ");
  screen.SetCursor(22, 3);
  screen.SetColour(7, 0);
  screen.Write("Please ");
  screen.SetColour(15, 0);
  screen.Write("ENTER");
  screen.SetColour(7, 0);
  screen.WriteLine(" Data Requested then Press ENTER key");
  screen.SetColour(0, 7);
}

// Fills columns 3 to 38 with the edge at 39. The 35-character options starting at column 4 just
// fit; longer ones would overwrite the edge.
void MenuWindow(Session& session) {
  DrawShadedWindow(session, 3, 3, 36, 13);
}

void QuestionWindow(Session& session) {
  DrawShadedWindow(session, 14, 6, 55, 17);
}

// Row 7 lies between the window's top edge on row 6 and its divider on row 8.
void TitledQuestionWindow(Session& session, int column, std::string_view title) {
  QuestionWindow(session);
  session.screen.SetColour(0, 7);
  session.screen.SetCursor(7, column);
  session.screen.WriteLine(title);
}

// The frame spans columns 39 to 79 and rows 4 to 13.
void ResultWindow(Session& session) {
  session.screen.SetColour(7, 0);
  DrawDoubleWindow(session, 40, 4, 39, 12);
}

}  // namespace debtrix
