/*
 * Drives undo through the app fixture. Settings click 14 ("Clear Image") is an action that
 * snapshots first, click 11 is undo, and countStroke stands for a paint stroke. The tests check
 * that rings of several sizes and types return the newest states, that each kind restores exactly,
 * and how strokes are grouped by maxStrokes. They also cover undo across a resize, the undo
 * command's enabled state, undo saving off, that a new ring size empties the stores, and that a
 * failed snapshot keeps the older entries.
 */
#include "core/pages/undo/Undo.h"

#include "core/pages/PageOps.h"
#include "core/testing/AppFixture.h"
#include "core/testing/TestImages.h"

namespace q24 {
namespace {

using testimages::maxDifference;

// A 9 x 7 page. A "state" is a grey level the whole page holds, committed;
// "Clear Image" to a grey background is the action that changes it.
class UndoTest : public AppFixture {
 protected:
  UndoTest() {
    EXPECT_TRUE(newImage(9, 7));
    setState(0);
  }
  PageRecord& page() { return *app->pages.current(); }
  PageUndoStore& store() { return app->undoStores.pages[std::size_t(app->pages.currentSlot())]; }
  void setState(std::uint8_t grey) {
    page().image.fill(grey);
    page().backup.fill(grey);
  }
  void clearTo(std::uint8_t grey) {
    // Multiplying by 0x010101 puts the grey level in all three channels.
    app->colors.background.set(grey * 0x010101u);
    app->settingsClick(14);
  }
  int state() {
    EXPECT_EQ(maxDifference(page().image.view(), page().backup.view()), 0) << "committed";
    // The state is read as the green value of the bottom-right pixel (8, 6).
    return page().backup.view().pixel(8, 6)[1];
  }
  void undo() { app->settingsClick(11); }
  bool undoEnabled() {
    const bool item = app->commands.enabled("UndoItem");
    EXPECT_EQ(item, app->commands.enabled("undo")) << "menu item and button agree";
    return item;
  }
};

TEST_F(UndoTest, TheRingRestoresTheNewestStatesThenStops) {
  struct Case {
    int ringSize;
    int actions;
    int bufferType;
  };
  const Case cases[] = {{5, 6, kUndoRaw}, {5, 6, kUndoPngLow},  {5, 6, kUndoPngMedium},
                        {1, 3, kUndoRaw}, {10, 4, kUndoPngLow}, {3, 7, kUndoRaw}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << c.ringSize << ", " << c.actions
                                    << " actions, type " << c.bufferType);
    setUndoRingSize(*app, c.ringSize);
    app->undo.bufferType = c.bufferType;
    clearUndo(*app, app->pages.currentSlot());
    setState(0);
    // Each clear snapshots the state before it, so the ring sees 0, 10, … up to (actions - 1) * 10
    // and keeps the newest ringSize of them.
    for (int a = 1; a <= c.actions; ++a) clearTo(std::uint8_t(a * 10));
    // Ring 3 with 7 actions: the page is at 70, three undos give 60, 50 and 40, and a fourth
    // changes nothing.
    const int undoable = std::min(c.ringSize, c.actions);
    for (int u = 1; u <= undoable; ++u) {
      ASSERT_TRUE(undoEnabled());
      undo();
      EXPECT_EQ(state(), (c.actions - u) * 10) << "undo " << u;
    }
    EXPECT_FALSE(undoEnabled());
    undo();
    EXPECT_EQ(state(), (c.actions - undoable) * 10) << "one undo too many changes nothing";
  }
}

TEST_F(UndoTest, EachKindRestoresThePictureExactly) {
  ASSERT_TRUE(newImage(37, 23));  // rows padded by one byte
  const PlaneBuffer picture = testimages::photo(37, 23, 5);
  for (int type : {kUndoRaw, kUndoPngLow, kUndoPngMedium}) {
    SCOPED_TRACE(type);
    page().backup.copyFrom(picture);
    app->undo.bufferType = type;
    clearTo(200);
    app->undo.bufferType = (type + 1) % 3;  // the entry keeps the type it was taken with
    // The hook runs when the category is re-applied after the undo, and proves the image already
    // holds the picture at that point.
    app->hooks.reapplyCategory = [&](App&) {
      EXPECT_EQ(maxDifference(page().image.view(), picture.view()), 0) << "before re-applying";
    };
    undo();
    EXPECT_EQ(maxDifference(page().backup.view(), picture.view()), 0);
    EXPECT_EQ(maxDifference(page().image.view(), picture.view()), 0);
  }
}

TEST_F(UndoTest, StrokesAreGroupedByMaxStrokes) {
  ASSERT_EQ(app->undo.maxStrokes, 10);
  auto stroke = [&](std::uint8_t grey) {
    countStroke(*app);
    setState(grey);
  };
  stroke(1);
  // The snapshot holds state 0, taken before the stroke changed it.
  EXPECT_EQ(store().count, 1) << "the first stroke after start-up takes a snapshot";
  for (int s = 2; s <= 10; ++s) stroke(std::uint8_t(s));
  EXPECT_EQ(store().count, 1);
  undo();
  // The stroke counter is at 10 of 10, so all ten strokes share the single snapshot of state 0.
  EXPECT_EQ(state(), 0) << "one undo takes back ten strokes";

  stroke(21);
  EXPECT_EQ(store().count, 1) << "the first stroke after an undo takes a snapshot";
  for (int s = 22; s <= 30; ++s) stroke(std::uint8_t(s));
  // The counter has passed maxStrokes, so this stroke snapshots state 30.
  stroke(31);
  EXPECT_EQ(store().count, 2) << "the eleventh stroke starts the next group";

  clearUndo(*app, app->pages.currentSlot());
  stroke(41);
  EXPECT_EQ(store().count, 1) << "the first stroke after a cleared store takes a snapshot";
  undo();
  // The snapshot before stroke 41 held 31, the state left when the store was cleared.
  EXPECT_EQ(state(), 31);

  // A snapshot that is due is not put off by a larger "MaxStrokes".
  app->undo.maxStrokes = 50;
  stroke(51);
  EXPECT_EQ(store().count, 1) << "after an undo";
  clearUndo(*app, app->pages.currentSlot());
  app->undo.maxStrokes = 60;
  stroke(61);
  EXPECT_EQ(store().count, 1) << "after a cleared store";
}

TEST_F(UndoTest, UndoAcrossAResizeRestoresSizeAndContent) {
  ASSERT_TRUE(newImage(40, 30));
  const PlaneBuffer picture = testimages::photo(40, 30, 2);
  page().backup.copyFrom(picture);
  for (int type : {kUndoRaw, kUndoPngLow}) {
    SCOPED_TRACE(type);
    app->undo.bufferType = type;
    // The snapshot is taken at 40 x 30, before the planes are resized to 13 x 50.
    saveUndo(*app);
    ASSERT_TRUE(resizePlanes(*app, 13, 50));
    setState(90);
    // A changed zoom shows that the undo resets the view to 100.
    page().view.zoom = 300.0;
    undo();
    EXPECT_EQ(page().width, 40);
    EXPECT_EQ(page().height, 30);
    EXPECT_EQ(page().mask.width(), 40);
    EXPECT_EQ(page().view.zoom, 100.0);
    EXPECT_EQ(port.status[2], "40 * 30");
    EXPECT_EQ(maxDifference(page().image.view(), picture.view()), 0);
  }
}

TEST_F(UndoTest, UndoIsEnabledExactlyWhileTheCurrentPageCanUndo) {
  EXPECT_FALSE(undoEnabled()) << "fresh page";
  clearTo(10);
  EXPECT_TRUE(undoEnabled());
  const int first = app->pages.currentSlot();

  ASSERT_TRUE(newImage());
  // Each slot has its own ring, so the enabled state follows the current page.
  EXPECT_FALSE(undoEnabled()) << "the new page has nothing to undo";
  switchToPage(*app, first);
  EXPECT_TRUE(undoEnabled()) << "back on the page with a snapshot";
  undo();
  EXPECT_FALSE(undoEnabled()) << "count reached 0";

  clearTo(20);
  app->settingsClick(8);  // close it: the other page is current
  EXPECT_FALSE(undoEnabled());
  // The new page takes the freed slot, and its store must not carry the closed page's entries.
  ASSERT_TRUE(newImage());
  ASSERT_EQ(app->pages.currentSlot(), first);
  EXPECT_FALSE(undoEnabled()) << "the slot's next page starts with an empty store";
}

TEST_F(UndoTest, WithUndoSavingOffNothingIsSaved) {
  setUndoSaving(*app, false);
  clearTo(10);
  countStroke(*app);
  EXPECT_EQ(store().count, 0);
  EXPECT_FALSE(undoEnabled());
  setUndoSaving(*app, true);
  clearTo(20);
  undo();
  EXPECT_EQ(state(), 10);
}

TEST_F(UndoTest, ANewRingSizeEmptiesEveryStore) {
  clearTo(10);
  const int first = app->pages.currentSlot();
  ASSERT_TRUE(newImage(9, 7));
  clearTo(20);
  // Setting the same ring size keeps the stores as they are.
  setUndoRingSize(*app, 5);  // unchanged
  EXPECT_EQ(store().count, 1);

  setUndoRingSize(*app, 3);
  EXPECT_EQ(store().count, 0);
  EXPECT_EQ(app->undoStores.pages[std::size_t(first)].count, 0);
  EXPECT_FALSE(undoEnabled());

  clearTo(30);
  // ringSize stays 3 while maxBuffers is 8. undoPossible sees the mismatch and reports false, and
  // the next snapshot empties the ring first, giving count 1 at index 0.
  app->undo.maxBuffers = 8;  // changed without telling the store
  EXPECT_FALSE(undoPossible(*app));
  clearTo(40);
  EXPECT_EQ(store().count, 1);
  EXPECT_EQ(store().currentIndex, 0);
}

// A snapshot that cannot get its memory leaves the store as it was and says so.
TEST_F(UndoTest, AFailedSnapshotKeepsTheOlderEntries) {
  struct Case {
    int bufferType;
    int ringSize;  // raw copies fail only where they must allocate
  };
  // The PNG rings are 2 long, so the failed third snapshot would land on the oldest entry; the
  // test proves that entry survives.
  for (const Case c : {Case{kUndoRaw, 3}, Case{kUndoPngLow, 2}, Case{kUndoPngMedium, 2}}) {
    SCOPED_TRACE(c.bufferType);
    setUndoRingSize(*app, c.ringSize);
    app->undo.bufferType = c.bufferType;
    clearUndo(*app, app->pages.currentSlot());
    setState(0);
    clearTo(10);
    clearTo(20);
    // 16 bytes is below any 9 x 7 snapshot (a raw copy alone needs 9 * 7 * 3 = 189 bytes).
    app->undoStores.snapshotByteLimit = 16;
    clearTo(30);
    app->undoStores.snapshotByteLimit = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(state(), 30) << "the action itself still ran";
    EXPECT_EQ(port.status[0],
              "Not enough memory for the undo snapshot: this change cannot be undone");
    // Still the two older entries: the failed snapshot neither added one nor replaced one.
    EXPECT_EQ(store().count, 2);
    undo();
    EXPECT_EQ(state(), 10);
    undo();
    EXPECT_EQ(state(), 0);
  }
}

}  // namespace
}  // namespace q24
