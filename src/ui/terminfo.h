// What the terminal's description (terminfo) says: its capability strings
// and the key sequences it names. Needs the terminal library set up.
#pragma once

#include "ui/key_decoder.h"

namespace debtrix {

// The capability's string, or nullptr when the description has none.
const char* TerminfoString(const char* name);

// Teaches the decoder every key sequence the description names (cursor and
// editing keys, F1-F12, the Ctrl forms, Shift+Tab, keypad Enter and 5).
void AddTerminfoKeys(KeyDecoder& decoder);

}  // namespace debtrix
