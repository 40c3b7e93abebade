#include "info/documentation_page.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_reference.h"
#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::MatchesScreenReference;
using testing::ScriptedPlatform;

class DocumentationPageTest : public ::testing::Test {
 protected:
  DocumentationPageTest() {
    InitCanvas(session);
    // Something to cover: a result page over a question window.
    QuestionWindow(session);
    ResultWindow(session);
    session.screen.SetCursor(6, 41);
    session.screen.Write("Monthly payment: $1,234.56");
  }

  ScriptedPlatform platform;
  Session session{platform};
};

// The reference holds every cell: the frame on rows 4-19, columns 4-77, its
// texts in their colours, the pattern around it over all that was there, and
// the bands untouched.
TEST_F(DocumentationPageTest, FillsTheWorkAreaWithTheFramedPage) {
  session.screen.SetColour(12, 3);
  DocumentationPage(session);
  EXPECT_TRUE(MatchesScreenReference(session.screen, "info", "documentation_page"));
  EXPECT_EQ(session.screen.CurrentAttribute(), 0x07);
}

TEST_F(DocumentationPageTest, DrawnTwiceIsTheSamePage) {
  DocumentationPage(session);
  const Screen once = session.screen;
  DocumentationPage(session);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(session.screen.RowText(r), once.RowText(r)) << r;
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(session.screen.RowAttributes(r), once.RowAttributes(r)) << r;
}

}  // namespace
}  // namespace debtrix
