/*
 * Tests the progress line's text format, its per-row status updates and its restoring of the old
 * status, and that Esc is ignored at row 0 but stops the pass from row 1 on.
 */
#include "core/actions/ProgressLine.h"

#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

TEST(ProgressLineText, PercentFloorsAndSecondsRound) {
  EXPECT_EQ(ProgressLine::text(0, 3, 0), "Working ... 0 %    0 sec");
  // 2 × 100 / 3 floors to 66 and 1.5 sec rounds to 2.
  EXPECT_EQ(ProgressLine::text(2, 3, 1500), "Working ... 66 %    2 sec");
  // 2.5 sec also shows as 2, so a tie does not round up.
  EXPECT_EQ(ProgressLine::text(1, 3, 2500), "Working ... 33 %    2 sec");
}

class ProgressLineTest : public AppFixture {};

TEST_F(ProgressLineTest, ShowsEachRowAndPutsTheTextBack) {
  app->setStatus(0, QStringLiteral("idle"));
  std::vector<int> rows;
  std::vector<QString> shown;
  EXPECT_TRUE(runRowsWithProgress(*app, 4, [&](int row) {
    rows.push_back(row);
    shown.push_back(port.status[0]);
  }));
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(shown[2].startsWith("Working ... 50 %    "));
  EXPECT_EQ(port.status[0], "idle");
}

TEST_F(ProgressLineTest, EscapeStopsBetweenRowsButNotBeforeTheFirst) {
  app->setStatus(0, QStringLiteral("idle"));
  // Row 0 ignores the first Esc, row 1 runs, and the Esc seen at row 2 stops the pass after two
  // rows.
  port.escapes = {true, false, true};
  int done = 0;
  EXPECT_FALSE(runRowsWithProgress(*app, 10, [&](int) { ++done; }));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(port.status[0], "idle");
  EXPECT_EQ(port.cursor, CursorKind::Default);
}

}  // namespace
}  // namespace q24
