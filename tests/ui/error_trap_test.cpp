#include "ui/error_trap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::ScriptedPlatform;
using testing::ToneCall;

const Key kEnter = Key::Char(13);

// Keys that are not Enter: letters, digits, Space, Esc, cursor keys, and an
// extended key whose scan code happens to be 13.
const std::vector<Key> kNotEnter = {
    Key::Char('a'),   Key::Char('7'), Key::Char(' '), Key::Char(27), Key::Extended(scan::kDown),
    Key::Extended(13)};

class ErrorTrapTest : public ::testing::Test {
 protected:
  ErrorTrapTest() {
    InitCanvas(session);
    QuestionWindow(session);
  }

  void Queue(const std::vector<Key>& keys) {
    for (Key key : keys) platform.Press(key);
  }
  bool MessageRowIsBand(const Screen& screen) const {
    for (int c = 1; c <= 80; ++c)
      if (screen.At(22, c) != Cell{176, 0x78}) return false;
    return true;
  }
  // The message as it stood while the trap waited for its last key.
  std::string ShownMessage(size_t length) const {
    return CellsUtf8(platform.last_presented, 22, 2, 1 + static_cast<int>(length));
  }

  ScriptedPlatform platform;
  Session session{platform};
};

TEST(ErrorMessageTest, EachNumberHasItsMessageAndResume) {
  struct Case {
    ErrorNumber number;
    const char* message;
    bool resumes;
  };
  const Case cases[] = {
      {ErrorNumber::IllegalFunctionCallError, "ILLEGAL FUNCTION-Press ENTER key to restart program",
       false},
      {ErrorNumber::OverflowError,
       "OVERFLOW-Numbers too large- Press ENTER to Restart from Main Menu", false},
      {ErrorNumber::DivisionByZeroError, "DIVISION BY ZERO-Press ENTER key to restart program",
       false},
      {ErrorNumber::DeviceTimeoutError,
       "Printer Error-Please check Printer,Press ENTER key to restart", false},
      {ErrorNumber::DeviceFaultError,
       "Printer Error-Please check Printer,Press ENTER key to restart", false},
      {ErrorNumber::OutOfPaperError,
       "Printer Error-Please check Printer,Press ENTER key to restart", false},
      {ErrorNumber::DataEntryError,
       "Enter Numeric Data Only- Please Press ENTER key to Reenter Data", true},
      {ErrorNumber::MoreThanOneVariableError,
       "More than one Variable-Please press ENTER key to Reenter Data", true},
      {ErrorNumber::InconsistentDataError,
       "Data inconsistant with problem-Please press ENTER key to Reenter Data", true},
      {static_cast<ErrorNumber>(7), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.number));
    EXPECT_STREQ(ErrorMessage(c.number), c.message);
    // 210, 211 and 212 resume; every other error restarts the program.
    EXPECT_EQ(ErrorResume(c.number) != Resume::RestartProgram, c.resumes);
  }
}

TEST_F(ErrorTrapTest, DataEntryWaitsForEnterAloneInTheCurrentColour) {
  session.screen.SetColour(0, 7);
  Queue(kNotEnter);
  Queue({kEnter, Key::Char('x')});
  ErrorTrap(session, ErrorNumber::DataEntryError);

  EXPECT_EQ(platform.tones, (std::vector<ToneCall>{{40, 10}}));
  EXPECT_EQ(platform.keys_left(), 1u) << "only Enter ends the wait";
  const std::string message = ErrorMessage(ErrorNumber::DataEntryError);
  EXPECT_EQ(ShownMessage(message.size()), message);
  for (int c = 2; c <= 1 + static_cast<int>(message.size()); ++c)
    EXPECT_EQ(platform.last_presented.At(22, c).attribute, 0x70) << c;
  // Then the ENTER prompt covers it and leaves 0 on 7.
  EXPECT_EQ(CellsUtf8(session.screen, 22, 3, 9), "Please ");
  EXPECT_EQ(CellsUtf8(session.screen, 23, 4, 12), "►ENTER   ");
  EXPECT_EQ(session.screen.CurrentAttribute(), 0x70);
}

TEST_F(ErrorTrapTest, DataEntryMessageIsWrittenAgainBeforeEveryKey) {
  session.screen.SetColour(15, 1);
  Queue({Key::Char('a'), Key::Char('b'), kEnter});
  ErrorTrap(session, ErrorNumber::DataEntryError);
  // One wait per key, each showing the message without a line end after it.
  EXPECT_EQ(platform.presents, 3);
  EXPECT_EQ(platform.last_presented.cursor_row(), 22);
  EXPECT_EQ(platform.last_presented.cursor_column(), 65);
  EXPECT_EQ(platform.last_presented.At(22, 2).attribute, 0x1f);
}

TEST_F(ErrorTrapTest, ResumableLoanErrorsGoOnAfterAnyOneKey) {
  const ErrorNumber numbers[] = {ErrorNumber::MoreThanOneVariableError,
                                 ErrorNumber::InconsistentDataError};
  for (ErrorNumber number : numbers) {
    for (Key key : kNotEnter) {
      SCOPED_TRACE(static_cast<int>(number));
      ScriptedPlatform keys;
      keys.Press(key).Press(kEnter);
      Session run(keys);
      InitCanvas(run);
      run.screen.SetColour(0, 7);
      ErrorTrap(run, number);

      EXPECT_EQ(keys.keys_left(), 1u);
      EXPECT_EQ(keys.tones, (std::vector<ToneCall>{{40, 10}}));
      const std::string message = ErrorMessage(number);
      EXPECT_EQ(CellsUtf8(keys.last_presented, 22, 2, 1 + static_cast<int>(message.size())),
                message);
      EXPECT_TRUE(MessageRowIsBand(run.screen));
      EXPECT_EQ(run.screen.CurrentAttribute(), 0x70) << "the colour is left alone";
    }
  }
}

TEST_F(ErrorTrapTest, RestartErrorsWaitForEnterThenClearTheWorkArea) {
  const ErrorNumber numbers[] = {ErrorNumber::IllegalFunctionCallError, ErrorNumber::OverflowError,
                                 ErrorNumber::DivisionByZeroError, ErrorNumber::DeviceFaultError,
                                 ErrorNumber::OutOfPaperError};
  for (ErrorNumber number : numbers) {
    SCOPED_TRACE(static_cast<int>(number));
    ScriptedPlatform keys(kNotEnter);
    keys.Press(kEnter).Press(kEnter);
    Session run(keys);
    InitCanvas(run);
    QuestionWindow(run);
    run.screen.SetColour(15, 0);
    ErrorTrap(run, number);

    EXPECT_EQ(keys.keys_left(), 1u);
    EXPECT_EQ(keys.tones, (std::vector<ToneCall>{{40, 10}}));
    const std::string message = ErrorMessage(number);
    const int last = 1 + static_cast<int>(message.size());
    EXPECT_EQ(CellsUtf8(keys.last_presented, 22, 2, last), message);
    for (int c = 2; c <= last; ++c) EXPECT_EQ(keys.last_presented.At(22, c).attribute, 0x0f);
    EXPECT_TRUE(MessageRowIsBand(run.screen));
    for (int r = 2; r <= 21; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(run.screen.At(r, c), (Cell{176, 0x07}));
  }
}

// A printer that does not answer says so like any other printer fault, so
// that nobody walks to a printer that printed nothing.
TEST_F(ErrorTrapTest, PrinterTimeOutShowsThePrinterMessageThenRestarts) {
  Queue({Key::Char('q'), kEnter});
  ErrorTrap(session, ErrorNumber::DeviceTimeoutError);
  EXPECT_EQ(platform.tones, (std::vector<ToneCall>{{40, 10}}));
  EXPECT_EQ(platform.keys_left(), 0u);
  const std::string message = "Printer Error-Please check Printer,Press ENTER key to restart";
  EXPECT_EQ(ShownMessage(message.size()), message);
  EXPECT_TRUE(MessageRowIsBand(session.screen));
  EXPECT_EQ(session.screen.At(10, 40), (Cell{176, 0x07}));
}

TEST_F(ErrorTrapTest, RunningOutOfKeysPassesThrough) {
  EXPECT_THROW(ErrorTrap(session, ErrorNumber::DivisionByZeroError), EndOfInput);
}

}  // namespace
}  // namespace debtrix
