/*
 * Drives ResultPageEnding, the function bar under a finished calculation, with a scripted list of
 * keys and a small page made of two drawing callbacks. One callback writes the texts alone for the
 * printer, the other draws the page in its window again afterwards; counters and the recorded
 * printouts show which ran and what was sent. A run ends with a route, with a raised printer
 * error, or with EndOfInput, which means that the bar was waiting for a key the script no longer
 * had.
 */
#include "calc/result_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/errors.h"
#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::CellsUtf8;
using testing::ScriptedPlatform;

const Key kRight = Key::Extended(scan::kRight);
const Key kLeft = Key::Extended(scan::kLeft);
const Key kUp = Key::Extended(scan::kUp);
const Key kEnter = Key::Char(13);

// A small page: one text inside the result window.
class ResultPageTest : public ::testing::Test {
 protected:
  // The callbacks draw on the session passed to them, since some tests run the page in a session
  // of their own, while the counters stay in the fixture. The constructor draws the page once
  // itself, so full_drawn goes back to 0 before a test starts.
  ResultPageTest() {
    page.draw_texts = [this](Session& s) {
      ++texts_drawn;
      // Noted during the drawing because the flag is off again by the time a test can look at it.
      flag_while_drawing_texts.push_back(s.state.print_page_flag);
      s.screen.SetCursor(6, 41);
      s.screen.SetColour(15, 0);
      s.screen.Write("Payment $1,234.56");
    };
    page.draw_full = [this](Session& s) {
      ++full_drawn;
      ResultWindow(s);
      s.screen.SetCursor(6, 41);
      s.screen.SetColour(15, 0);
      s.screen.Write("Payment $1,234.56");
    };
    // The page as its calculation leaves it: questions, then the result.
    InitCanvas(session);
    QuestionWindow(session);
    session.screen.SetCursor(9, 15);
    session.screen.Write("Enter the term of the loan, in years:     30");
    page.draw_full(session);
    full_drawn = 0;
  }

  void Queue(const std::vector<Key>& keys) {
    for (Key key : keys) platform.Press(key);
  }

  // Must stand before session, which is built from it: members are constructed in the order they
  // are declared.
  ScriptedPlatform platform;
  Session session{platform};
  ResultPage page;
  int texts_drawn = 0;
  int full_drawn = 0;
  std::vector<bool> flag_while_drawing_texts;
};

TEST_F(ResultPageTest, MainAndExitLeaveThePage) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Route route;
  };
  // The bar starts on MAIN, and Left from there reaches EXIT. Up leaves for the menu without
  // Enter, even after the bar has moved on to PRINT.
  const Case cases[] = {
      {"main", {kEnter}, Route::MainMenu},
      {"up", {kRight, kUp}, Route::MainMenu},
      {"exit", {kLeft, kEnter}, Route::Exit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform keys(c.keys);
    Session run(keys);
    InitCanvas(run);
    EXPECT_EQ(ResultPageEnding(run, page), c.route);
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_TRUE(keys.screen_prints.empty());
  }
  EXPECT_EQ(texts_drawn, 0);
  EXPECT_EQ(full_drawn, 0);
}

TEST_F(ResultPageTest, PrintSendsTheTextsAloneThenRedrawsThePageOnAFreshCanvas) {
  Queue({kRight, kEnter});
  EXPECT_THROW(ResultPageEnding(session, page), EndOfInput);

  ASSERT_EQ(platform.screen_prints.size(), 1u);
  const std::vector<std::string>& printed = platform.screen_prints[0];
  ASSERT_EQ(printed.size(), 25u);
  for (int r = 1; r <= 25; ++r) {
    std::string expected(80, ' ');
    // Screen columns count from 1 and string positions from 0, so column 41 is position 40.
    if (r == 6) expected.replace(40, 17, "Payment $1,234.56");
    EXPECT_EQ(printed[r - 1], expected) << "row " << r;
  }
  EXPECT_EQ(texts_drawn, 1);
  EXPECT_EQ(full_drawn, 1);
  EXPECT_EQ(flag_while_drawing_texts, std::vector<bool>{true});
  EXPECT_FALSE(session.state.print_page_flag);

  // The bar waits again over the page in its window; the questions are gone
  // and the title bar holds only the bar's label.
  const Screen& screen = session.screen;
  EXPECT_EQ(CellsUtf8(screen, 6, 41, 57), "Payment $1,234.56");
  EXPECT_EQ(screen.At(4, 39).character, 201);
  // Held the first letter of the question that the constructor wrote.
  EXPECT_EQ(screen.At(9, 15), (Cell{176, 0x07}));
  EXPECT_EQ(CellsUtf8(screen, 1, 1, 68), std::string(68, ' '));
  EXPECT_EQ(CellsUtf8(screen, 1, 69, 79), "  FUNCTION ");
  EXPECT_EQ(screen.At(23, 4).character, 16);
  EXPECT_EQ(CellsUtf8(screen, 22, 3, 9), "Press E");
}

TEST_F(ResultPageTest, InfoLeavesTheDocumentationPageUnderTheBar) {
  Queue({kRight, kRight, kEnter});
  EXPECT_THROW(ResultPageEnding(session, page), EndOfInput);
  EXPECT_EQ(CellsUtf8(session.screen, 5, 15, 27), "DOCUMENTATION");
  // The P of the payment text stood here before INFO drew over it.
  EXPECT_EQ(session.screen.At(6, 41).character, '-');
  EXPECT_EQ(full_drawn, 0);
  EXPECT_EQ(session.screen.At(23, 4).character, 16);  // MAIN highlighted again
}

TEST_F(ResultPageTest, PrintAfterInfoPrintsTheResultPageAgain) {
  // Right, Enter prints; Right, Right, Enter shows INFO; Right, Enter prints again; the last Enter
  // takes MAIN. The counts work because the bar starts on MAIN again after PRINT and after INFO.
  Queue({kRight, kEnter, kRight, kRight, kEnter, kRight, kEnter, kEnter});
  EXPECT_EQ(ResultPageEnding(session, page), Route::MainMenu);
  ASSERT_EQ(platform.screen_prints.size(), 2u);
  EXPECT_EQ(platform.screen_prints[1], platform.screen_prints[0]);
  EXPECT_EQ(platform.screen_prints[1][5].substr(40, 17), "Payment $1,234.56");
  // INFO writes its DOCUMENTATION heading in row 5, so a blank row shows that the second printout
  // took nothing from that page.
  EXPECT_EQ(platform.screen_prints[1][4], std::string(80, ' '));
  EXPECT_EQ(texts_drawn, 2);
  EXPECT_EQ(full_drawn, 2);
  EXPECT_FALSE(session.state.print_page_flag);
}

// A page that did not reach the printer raises the printer's error, after
// the one attempt.
TEST_F(ResultPageTest, APrintThatFailsRaisesThePrinterError) {
  struct Case {
    PrinterStatus status;
    ErrorNumber error;
  };
  const Case cases[] = {
      {PrinterStatus::TimeOut, ErrorNumber::DeviceTimeoutError},
      {PrinterStatus::IoError, ErrorNumber::DeviceFaultError},
      {PrinterStatus::PaperOut, ErrorNumber::OutOfPaperError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    ScriptedPlatform keys;
    keys.print_screen_status = c.status;
    // The second Enter is a spare: a bar that came back after the failure would read it and leave
    // 0 keys instead of 1.
    keys.Press(kRight).Press(kEnter).Press(kEnter);
    Session run(keys);
    InitCanvas(run);
    try {
      ResultPageEnding(run, page);
      ADD_FAILURE() << "no error raised";
    } catch (const RaisedError& raised) {
      EXPECT_EQ(raised.number, c.error);
    }
    EXPECT_EQ(keys.screen_prints.size(), 1u);
    EXPECT_EQ(keys.keys_left(), 1u) << "nothing read after the failed print";
  }
}

// The printing comes before the first key is read, so the single Enter is still there to choose
// MAIN.
TEST_F(ResultPageTest, AFlagLeftOnPrintsBeforeTheBar) {
  session.state.print_page_flag = true;
  Queue({kEnter});
  EXPECT_EQ(ResultPageEnding(session, page), Route::MainMenu);
  EXPECT_EQ(platform.screen_prints.size(), 1u);
  EXPECT_EQ(full_drawn, 1);
  EXPECT_FALSE(session.state.print_page_flag);
}

}  // namespace
}  // namespace debtrix
