// Probes of a calculation's question page, driven from start-up: which menu
// option to pick, what to type, and where the run stands when the keys run
// out (the next question, a refusal, "?Redo from start", the result page's
// bar, or a message of the error trap). Header-only: it runs the program.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.h"
#include "support/scripted_platform.h"

namespace debtrix::testing {

inline constexpr const char* kRefusal =
    "Enter Numeric Data Only- Please Press ENTER key to Reenter Data";
inline constexpr const char* kBar = "Press ENTER key to Select from MAIN menu";
inline constexpr const char* kOverflow =
    "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu";
inline constexpr const char* kDivision = "DIVISION BY ZERO-Press ENTER key to restart program";
inline constexpr const char* kIllegal = "ILLEGAL FUNCTION-Press ENTER key to restart program";

// Option `option` of the main menu (Down from option 1, then Enter), then
// the answers, each ended with Enter.
inline void AskFromMenu(ScriptedPlatform& platform, int option,
                        const std::vector<std::string>& answers) {
  for (int i = 1; i < option; ++i) platform.Extended(scan::kDown);
  platform.Enter();
  for (const std::string& answer : answers) platform.Type(answer).Enter();
}

// Where a run that ended at a wait stands: the result page's bar, or a
// message of the error trap.
inline std::string Outcome(const Screen& s) {
  const std::string bar = CellsUtf8(s, 22, 3, 42);
  if (bar == kBar) return bar;
  for (const char* message : {kOverflow, kDivision, kIllegal}) {
    const std::string text = message;
    if (CellsUtf8(s, 22, 2, 1 + static_cast<int>(text.size())) == text) return text;
  }
  return "row 22: " + CellsUtf8(s, 22, 1, 80);
}

// One question: its row and prompt, at column 15.
struct Prompt {
  int row;
  std::string_view text;
};

struct QuestionPage {
  int menu_option = 0;
  std::span<const Prompt> prompts;
  std::vector<std::string> valid;  // an accepted answer to each question
  bool stay_on_line = false;       // the answers are field answers that stay on their line
};

// Where the run stands once `probe` is typed as answer `index`, the answers
// before it valid ones: "next question", "refused", "redo from start",
// "result page", or the trap's message.
inline std::string AfterAnswer(const QuestionPage& page, size_t index, const std::string& probe) {
  std::vector<std::string> answers(page.valid.begin(), page.valid.begin() + index);
  answers.push_back(probe);
  ScriptedPlatform platform;
  AskFromMenu(platform, page.menu_option, answers);
  RunScripted(platform);
  const Screen& s = platform.last_presented;
  if (CellsUtf8(s, 22, 2, 64) == kRefusal) return "refused";
  const std::string outcome = Outcome(s);
  if (outcome == kBar) return "result page";
  if (outcome.rfind("row 22", 0) != 0) return outcome;
  const Prompt& asked = page.prompts[index];
  if (page.stay_on_line) {
    // A second item is reported right after the typed text.
    const int typed_end = 15 + static_cast<int>(asked.text.size() + probe.size());
    if (CellsUtf8(s, asked.row, typed_end, typed_end + 15) == "?Redo from start") {
      return "redo from start";
    }
  } else if (CellsUtf8(s, asked.row + 1, 1, 16) == "?Redo from start") {
    // The cursor went to the next row after the answer.
    return "redo from start";
  }
  if (index + 1 == page.prompts.size()) return outcome;
  const Prompt& next = page.prompts[index + 1];
  const int answer_column = 15 + static_cast<int>(next.text.size());
  if (CellsUtf8(s, next.row, 15, answer_column - 1) == next.text && s.cursor_row() == next.row &&
      s.cursor_column() == answer_column) {
    return "next question";
  }
  return outcome;
}

// One probe of a page: answer `index` (from 0) typed as `text`, and where
// the run must then stand, as AfterAnswer says it.
struct Probe {
  size_t index;
  const char* text;
  const char* outcome;
};

inline void ExpectOutcomes(const QuestionPage& page, std::span<const Probe> probes) {
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.index + 1) + ": " + p.text);
    EXPECT_EQ(AfterAnswer(page, p.index, p.text), p.outcome);
  }
}

}  // namespace debtrix::testing
