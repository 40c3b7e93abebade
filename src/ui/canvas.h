// The fixed layout of the screen and the drawing helpers on it.
//
// Rows: 1 title bar, 2-21 work area (light shade), 22 message row, 23 bar
// row with seven black slots, 24 key-help row; row 25 is never written.
// The bands, the work area's pattern, ShowBandText and page printing go
// through BiosServiceCall, the door to the video, display-string and
// print-screen services; the windows' frames and texts are written on the
// Screen directly.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/session.h"

namespace debtrix {

// The low-level service door, with nine register-style byte parameters
// (only the low byte of each counts). Service number 16 (and any number but
// 33 and 5) is the video service, 33 the display-string service (whose
// text, ending at its first "$", is passed as `text`), 5 print screen (a
// print that fails raises the printer's error).
struct BiosRegisters {
  int interrupt = 16;
  int ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
};
void BiosServiceCall(Session& session, const BiosRegisters& registers, std::string_view text = {});

void InitCanvas(Session& session);
void ClearWorkArea(Session& session);
void RestoreMessageRow(Session& session);
void RestoreKeyHelpRow(Session& session);
void ShowBandText(Session& session, int row, int column, std::string_view text);
void DrawShadedWindow(Session& session, int left, int top, int width, int bottom);
void DrawDoubleWindow(Session& session, int left, int top, int width, int bottom);
void EraseDoubleWindow(Session& session, int left, int top, int width, int bottom);
void ShowEnterBar(Session& session);

void MenuWindow(Session& session);      // DrawShadedWindow(3, 3, 36, 13)
void QuestionWindow(Session& session);  // DrawShadedWindow(14, 6, 55, 17)
// QuestionWindow with a page's title in 0 on 7 at (7, column); leaves 0 on 7.
void TitledQuestionWindow(Session& session, int column, std::string_view title);
void ResultWindow(Session& session);  // colour 7 on 0, DrawDoubleWindow(40, 4, 39, 12)

}  // namespace debtrix
