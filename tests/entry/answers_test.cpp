/*
 * Checks asking for an answer at a given screen position, from the typed text through the refusal
 * rules to the loop that asks again. The asking cases queue their keys on a ScriptedPlatform,
 * build a Session on it, make the call, and then compare the returned text, the screen cells, the
 * tones and the keys left over. A field answer holds one item and starts over when a second is
 * typed, while a line answer is the whole line. AskQuestion applies the refusal rule to whichever
 * text it gets; a DataEntryError leads through the trap to another try, and an overflow goes to
 * the caller.
 */
#include "entry/answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "errors/errors.h"
#include "support/raised_error.h"
#include "support/scripted_platform.h"

namespace debtrix {
namespace {

using testing::RaisedBy;

using testing::ScriptedPlatform;

constexpr std::string_view kTermPrompt = "Enter the term of the loan, in years:     ";
// Cases using this prompt put it at column 15, so its 42 characters fill columns 15 to 56 and the
// answer starts at column 57.
constexpr int kPromptEnd = 15 + static_cast<int>(kTermPrompt.size());  // first answer column

// Each refused answer sounds this tone once, so the count equals the trips through the trap. Other
// tones, such as the editor's beep, are left out.
int ErrorTones(const ScriptedPlatform& platform) {
  return static_cast<int>(
      std::count(platform.tones.begin(), platform.tones.end(), testing::ToneCall{40, 10}));
}

// Columns count from 1 as on the screen, while the row string counts from 0, hence the minus one.
std::string Cells(const Screen& screen, int row, int column, int count) {
  return screen.RowText(row).substr(column - 1, count);
}

// Spaces around an unquoted item are dropped, but those inside quotes stay. An opening quote also
// shields a comma, even when it is never closed, and a quote after the first character is plain
// text.
TEST(FieldAnswerTest, KeepsOnlyTheFirstItem) {
  struct FieldCase {
    const char* typed;
    const char* answer;
  };
  const FieldCase cases[] = {
      {"  7.5  ", "7.5"}, {"\" 7.5 \"", " 7.5 "}, {"\" 7.5 \"  ", " 7.5 "},
      {"\"7,5", "7,5"},   {"   12 ", "12"},       {"", ""},
      {"   ", ""},        {"7\"5", "7\"5"},       {"1 2", "1 2"},
      {"\"\"", ""},
  };
  for (const FieldCase& field : cases) {
    SCOPED_TRACE(field.typed);
    ScriptedPlatform platform;
    platform.Type(field.typed).Enter();
    Session session(platform);
    EXPECT_EQ(AskFieldAnswer(session, 9, 15, kTermPrompt, true), field.answer);
    EXPECT_EQ(platform.keys_left(), 0u);  // asked once
  }
}

// Staying on the line puts the message right behind the typed text: four characters from column 57
// leave it at column 61. Otherwise Enter has already moved to column 1 of row 10. A lone comma is
// redone because it separates two empty items, although one empty item is accepted.
TEST(FieldAnswerTest, SecondItemRedoesFromTheStartOneRowLower) {
  struct RedoCase {
    const char* typed;
    bool stay_on_line;
    int redo_row, redo_column;  // where "?Redo from start" goes
  };
  const RedoCase cases[] = {
      {"12,5", true, 9, kPromptEnd + 4},
      {"12,5", false, 10, 1},
      {"\"7\" x", true, 9, kPromptEnd + 5},
      {",", false, 10, 1},
  };
  for (const RedoCase& redo : cases) {
    SCOPED_TRACE(redo.typed);
    ScriptedPlatform platform;
    platform.Type(redo.typed).Enter().Type("7").Enter();
    Session session(platform);
    const Screen& screen = session.screen;
    EXPECT_EQ(AskFieldAnswer(session, 9, 15, kTermPrompt, redo.stay_on_line), "7");
    EXPECT_EQ(Cells(screen, 9, kPromptEnd, static_cast<int>(std::string(redo.typed).size())),
              redo.typed);
    EXPECT_EQ(Cells(screen, redo.redo_row, redo.redo_column, 16), "?Redo from start");
    // The prompt is written again at column 1 of the row after the message.
    const int again = redo.redo_row + 1;
    EXPECT_EQ(Cells(screen, again, 1, static_cast<int>(kTermPrompt.size()) + 1),
              std::string(kTermPrompt) + "7");
    EXPECT_TRUE(platform.tones.empty());
  }
}

// The main menu's hidden entry sits on row 22: a second item sends
// "?Redo from start" to row 23 and the prompt to row 24, and the Enter that
// ends the next try scrolls rows 1-24 up by one.
TEST(FieldAnswerTest, RedoNearTheBottomScrollsOnTheLastEnter) {
  ScriptedPlatform platform;
  platform.Type("1,2").Enter().Type("3").Enter();
  Session session(platform);
  Screen& screen = session.screen;
  // The marker starts on row 2 so that exactly one scroll brings it to row 1; a second would push
  // it off the screen.
  screen.SetCursor(2, 1);
  screen.Write("top");
  EXPECT_EQ(AskFieldAnswer(session, 22, 3, " ", false), "3");
  EXPECT_EQ(Cells(screen, 1, 1, 3), "top");
  EXPECT_EQ(Cells(screen, 21, 3, 4), " 1,2");
  EXPECT_EQ(Cells(screen, 22, 1, 16), "?Redo from start");
  EXPECT_EQ(Cells(screen, 23, 1, 3), " 3 ");
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_FALSE(screen.row25_touched());
}

// Commas, quotes and outer spaces, which a field answer would act on, come back untouched.
TEST(LineAnswerTest, KeepsTheLineAsTyped) {
  for (const char* typed : {"12,5", " 0 ", "\"a\", b", "2K "}) {
    SCOPED_TRACE(typed);
    ScriptedPlatform platform;
    platform.Type(typed).Enter();
    Session session(platform);
    EXPECT_EQ(AskLineAnswer(session, 12, 15, "Amount:$", false), typed);
  }
}

TEST(LineAnswerTest, PromptWritesInTheCurrentColourOverWhatIsThere) {
  ScriptedPlatform platform;
  platform.Type("42").Enter();
  Session session(platform);
  Screen& screen = session.screen;
  screen.SetCursor(12, 1);
  screen.Write(std::string(80, '.'));
  screen.SetColour(0, 7);
  EXPECT_EQ(AskLineAnswer(session, 12, 15, "Amount:$", true), "42");
  EXPECT_EQ(Cells(screen, 12, 14, 13), ".Amount:$42..");
  // Colour 0 on 7 gives 0x70, background in the high four bits. The prompt fills columns 15 to 22
  // and "42" columns 23 and 24, so column 25 still holds a dot in the earlier 0x07.
  EXPECT_EQ(screen.At(12, 15).attribute, 0x70);
  EXPECT_EQ(screen.At(12, 23).attribute, 0x70);
  EXPECT_EQ(screen.At(12, 25).attribute, 0x07);
  EXPECT_EQ(screen.cursor_row(), 12);
  EXPECT_EQ(screen.cursor_column(), 25);
}

// Both rules refuse text that reads as zero, including text with no leading number such as "$100"
// and the underflowing "1E-60". They differ on exactly "0", which Numeric takes as a real zero; "
// 0" and "00" do not match it. Trailing letters do no harm, since "12abc" reads as 12.
TEST(RefusalRuleTest, NumericAndNonZero) {
  struct RuleCase {
    const char* text;
    bool numeric_refuses;
    bool non_zero_refuses;
  };
  const RuleCase cases[] = {
      {"0", false, true},      {"00", true, true},   {"0.0", true, true},     {"+0", true, true},
      {"-0", true, true},      {"0%", true, true},   {" 0", true, true},      {"", true, true},
      {"$100", true, true},    {",500", true, true}, {"K", true, true},       {"1E-60", true, true},
      {"12abc", false, false}, {"-5", false, false}, {"1,000", false, false}, {".5", false, false},
  };
  for (const RuleCase& rule : cases) {
    SCOPED_TRACE(rule.text);
    const auto refused = [&](RefusalRule r) {
      return RaisedBy([&] { ApplyRefusalRule(r, rule.text); }) == ErrorNumber::DataEntryError;
    };
    EXPECT_EQ(refused(RefusalRule::Numeric), rule.numeric_refuses);
    EXPECT_EQ(refused(RefusalRule::NonZero), rule.non_zero_refuses);
    EXPECT_FALSE(refused(RefusalRule::None));
  }
}

// 1E39 lies beyond the largest Real, about 1.7E38, so reading it raises before the rule can
// compare anything with zero.
TEST(RefusalRuleTest, HugeNumberOverflowsRatherThanRefuses) {
  for (RefusalRule rule : {RefusalRule::Numeric, RefusalRule::NonZero}) {
    EXPECT_EQ(RaisedBy([&] { ApplyRefusalRule(rule, "1E39"); }), ErrorNumber::OverflowError);
  }
  EXPECT_EQ(RaisedBy([] { CheckNumericAnswer("1E39"); }), ErrorNumber::OverflowError);
  EXPECT_EQ(RaisedBy([] { CheckNonZeroAnswer("0"); }), ErrorNumber::DataEntryError);
}

TEST(AskQuestionTest, RefusalGoesThroughTheTrapAndAsksAgainInPlace) {
  ScriptedPlatform platform;
  // "0.0" is refused; the trap ignores "x" and takes Enter; then "5".
  platform.Type("0.0").Enter().Type("x").Enter().Type("5").Enter();
  Session session(platform);
  Screen& screen = session.screen;
  screen.SetColour(14, 1);
  const Question question{9, 15, kTermPrompt, AnswerKind::Field, true, RefusalRule::Numeric};

  EXPECT_EQ(AskQuestion(session, question), "5");
  EXPECT_EQ(ErrorTones(platform), 1);
  EXPECT_EQ(platform.keys_left(), 0u);
  // The second answer covers only the first cell of the first: its tail stays.
  EXPECT_EQ(Cells(screen, 9, 15, static_cast<int>(kTermPrompt.size()) + 3),
            std::string(kTermPrompt) + "5.0");
  // Asked again in the colour the trap leaves (0 on 7).
  EXPECT_EQ(screen.At(9, 15).attribute, 0x70);
  EXPECT_EQ(screen.At(9, kPromptEnd).attribute, 0x70);
  // The first try wrote "0.0" in colour 14 on 1, which is 0x1e. The "5" replaced just its first
  // cell, so the "." keeps the old colour.
  EXPECT_EQ(screen.At(9, kPromptEnd + 1).attribute, 0x1e);
  EXPECT_EQ(screen.cursor_row(), 9);
  EXPECT_EQ(screen.cursor_column(), kPromptEnd + 1);
}

// The rule is applied after the kind has shaped the text: " 0 " as a field is trimmed to an
// acceptable "0", but " 0" as a line keeps its space and is refused.
TEST(AskQuestionTest, AnswerKindDecidesWhatTheRuleSees) {
  struct QuestionCase {
    AnswerKind kind;
    RefusalRule rule;
    const char* typed;
    int refusals;  // each refusal is answered with Enter, then "7"
    const char* answer;
  };
  const QuestionCase cases[] = {
      {AnswerKind::Field, RefusalRule::Numeric, " 0 ", 0, "0"},
      {AnswerKind::Line, RefusalRule::Numeric, " 0", 1, "7"},
      {AnswerKind::Line, RefusalRule::NonZero, "0", 1, "7"},
      {AnswerKind::Line, RefusalRule::None, "", 0, ""},
      {AnswerKind::Line, RefusalRule::Numeric, "12,5", 0, "12,5"},
      {AnswerKind::Field, RefusalRule::Numeric, "", 1, "7"},
  };
  for (const QuestionCase& ask : cases) {
    SCOPED_TRACE(ask.typed);
    ScriptedPlatform platform;
    platform.Type(ask.typed).Enter();
    if (ask.refusals > 0) platform.Enter().Type("7").Enter();
    Session session(platform);
    const Question question{13, 15, "Figure: ", ask.kind, false, ask.rule};
    EXPECT_EQ(AskQuestion(session, question), ask.answer);
    EXPECT_EQ(ErrorTones(platform), ask.refusals);
    EXPECT_EQ(platform.keys_left(), 0u);
  }
}

TEST(AskQuestionTest, RefusedTwiceGivesTwoTrapsAndKeepsAsking) {
  ScriptedPlatform platform;
  platform.Type("00").Enter().Enter().Type("0%").Enter().Enter().Type("3").Enter();
  Session session(platform);
  const Question question{10, 15, "Rate: ", AnswerKind::Line, false, RefusalRule::Numeric};
  EXPECT_EQ(AskQuestion(session, question), "3");
  EXPECT_EQ(ErrorTones(platform), 2);
  // The "3" overwrites the "0" of "0%", and the "%" remains because asking again does not clear
  // the old answer.
  EXPECT_EQ(Cells(session.screen, 10, 15, 8), "Rate: 3%");
}

TEST(AskQuestionTest, OtherErrorsPassOnWithoutTheTrap) {
  ScriptedPlatform platform;
  platform.Type("1E39").Enter().Type("7").Enter();
  Session session(platform);
  const Question question{9, 15, "Term: ", AnswerKind::Line, false, RefusalRule::Numeric};
  EXPECT_EQ(RaisedBy([&] { AskQuestion(session, question); }), ErrorNumber::OverflowError);
  EXPECT_TRUE(platform.tones.empty());
  // The unread "7" and its Enter show that the question was not asked a second time.
  EXPECT_EQ(platform.keys_left(), 2u);
}

}  // namespace
}  // namespace debtrix
