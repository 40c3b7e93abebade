#include "ui/error_resume.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/raised_error.h"
#include "support/scripted_platform.h"
#include "ui/canvas.h"

namespace debtrix {
namespace {

using testing::RaisedBy;
using testing::ScriptedPlatform;

// A body that raises the given errors on its first runs, then returns its
// run count.
struct Body {
  std::vector<ErrorNumber> raises;
  int runs = 0;
  int operator()() {
    ++runs;
    if (runs <= static_cast<int>(raises.size())) Raise(raises[static_cast<size_t>(runs - 1)]);
    return runs;
  }
};

TEST(ResumeAfter, RunsAgainAfterTheTrapOnlyForItsOwnResume) {
  struct Case {
    const char* name;
    Resume resume;
    std::vector<ErrorNumber> raises;
    std::optional<ErrorNumber> passed_on;  // what leaves ResumeAfter
    int runs;
    int traps;  // error tones sounded
  };
  const Case cases[] = {
      {"no error", Resume::AskAgain, {}, std::nullopt, 1, 0},
      {"a refusal asks again", Resume::AskAgain, {ErrorNumber::DataEntryError}, std::nullopt, 2, 1},
      {"two refusals",
       Resume::AskAgain,
       {ErrorNumber::DataEntryError, ErrorNumber::DataEntryError},
       std::nullopt,
       3,
       2},
      {"a page restart",
       Resume::RestartPage,
       {ErrorNumber::InconsistentDataError, ErrorNumber::MoreThanOneVariableError},
       std::nullopt,
       3,
       2},
      {"a restart passes a refusal loop",
       Resume::AskAgain,
       {ErrorNumber::InconsistentDataError},
       ErrorNumber::InconsistentDataError,
       1,
       0},
      {"a refusal passes a page loop",
       Resume::RestartPage,
       {ErrorNumber::DataEntryError},
       ErrorNumber::DataEntryError,
       1,
       0},
      {"overflow passes on",
       Resume::RestartPage,
       {ErrorNumber::OverflowError},
       ErrorNumber::OverflowError,
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform platform;
    // Enough keys for any trap's wait.
    for (int i = 0; i < 4; ++i) platform.Enter();
    Session session(platform);
    InitCanvas(session);
    Body body{c.raises};
    int result = 0;
    const std::optional<ErrorNumber> raised =
        RaisedBy([&] { result = ResumeAfter(session, c.resume, [&] { return body(); }); });
    EXPECT_EQ(raised, c.passed_on);
    EXPECT_EQ(body.runs, c.runs);
    if (!raised) {
      EXPECT_EQ(result, c.runs);
    }
    EXPECT_EQ(static_cast<int>(platform.tones.size()), c.traps);
  }
}

}  // namespace
}  // namespace debtrix
