/*
 * Looks up key sequences in the current terminal's description and feeds them to a key decoder. A
 * constant table pairs capability names with keys; AddTerminfoKeys walks it, asking TerminfoString
 * for each sequence. tigetstr reads the terminal that curses has set up, so that setup must come
 * first.
 */
#include "ui/terminfo.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
// Must precede curses.h, which otherwise defines function-like macros for short names such as move
// and clear that would clash with C++ code.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace debtrix {
namespace {

struct TerminfoKey {
  const char* capability;
  Key key;
};

// Counts up from kF1: F(1) is kF1 itself, F(10) is kF1 + 9. F11 and F12 have their own constants
// in the table.
constexpr Key F(int n) {
  return Key::Extended(static_cast<uint8_t>(scan::kF1 + n - 1));
}

// The keys the terminal's description names, in its own sequences.
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", Key::Extended(scan::kUp)},
    {"kcud1", Key::Extended(scan::kDown)},
    {"kcub1", Key::Extended(scan::kLeft)},
    {"kcuf1", Key::Extended(scan::kRight)},
    {"khome", Key::Extended(scan::kHome)},
    {"kend", Key::Extended(scan::kEnd)},
    {"kpp", Key::Extended(scan::kPageUp)},
    {"knp", Key::Extended(scan::kPageDown)},
    {"kich1", Key::Extended(scan::kInsert)},
    {"kdch1", Key::Extended(scan::kDelete)},
    {"kf1", F(1)},
    {"kf2", F(2)},
    {"kf3", F(3)},
    {"kf4", F(4)},
    {"kf5", F(5)},
    {"kf6", F(6)},
    {"kf7", F(7)},
    {"kf8", F(8)},
    {"kf9", F(9)},
    {"kf10", F(10)},
    {"kf11", Key::Extended(scan::kF11)},
    {"kf12", Key::Extended(scan::kF12)},
    {"kLFT5", Key::Extended(scan::kCtrlLeft)},
    {"kRIT5", Key::Extended(scan::kCtrlRight)},
    {"kEND5", Key::Extended(scan::kCtrlEnd)},
    {"kNXT5", Key::Extended(scan::kCtrlPageDown)},
    {"kHOM5", Key::Extended(scan::kCtrlHome)},
    {"kUP5", Key::Extended(scan::kCtrlUp)},
    {"kDN5", Key::Extended(scan::kCtrlDown)},
    {"kPRV5", Key::Extended(scan::kCtrlPageUp)},
    {"kcbt", Key::Extended(scan::kShiftTab)},
    {"kent", Key::Char(13)},
    {"kb2", Key::Extended(scan::kKeypadCentre)},
};

}  // namespace

const char* TerminfoString(const char* name) {
  char* value = ::tigetstr(name);
  // tigetstr gives null for an absent capability but (char*)-1 for a name that is not a string
  // capability; dereferencing the latter would crash.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

void AddTerminfoKeys(KeyDecoder& decoder) {
  for (const TerminfoKey& k : kTerminfoKeys) {
    if (const char* sequence = TerminfoString(k.capability)) decoder.AddSequence(sequence, k.key);
  }
}

}  // namespace debtrix
