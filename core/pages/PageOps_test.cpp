/*
 * Tests for page lifecycle through AppFixture. The fake port answers dialogs and messages and
 * records titles, status panels, dialogs run and messages shown. settingsClick runs commands by
 * number: 8 closes the current page, 51 and 52 step through tabs, 95 docks or undocks, 96 closes
 * all and 97 clones. newImage() is the fixture's helper for making a page.
 */
#include "core/pages/PageOps.h"

#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

using PageOpsTest = AppFixture;

TEST_F(PageOpsTest, NewImageFillsPlanesAndNamesThePage) {
  // The dialog is answered with colour index 3 (the background colour) and a size of 5×3.
  port.acceptDialog(2, [](App& a) { acceptNewImageDialog(a, 3, 5, 3); });
  app->colors.background.set(0x00332211);  // red 0x11, green 0x22, blue 0x33
  ASSERT_TRUE(createNewImage(*app));

  const PageRecord& page = *app->pages.current();
  EXPECT_EQ(page.fileName, "Untitled1.bmp");
  EXPECT_EQ(page.untitledNumber, 1);
  EXPECT_TRUE(page.noFile);
  EXPECT_EQ(page.pageName, "Duruv0");
  EXPECT_EQ(page.width, 5);
  EXPECT_EQ(page.padding24, 1);  // 15 bytes -> 16
  EXPECT_EQ(page.stride24, 16);
  EXPECT_EQ(page.padding8, 3);
  EXPECT_EQ(page.stride8, 8);
  EXPECT_EQ(page.maskBounds, MaskBounds::emptyFor(5, 3));
  // (4, 2) is the last pixel of the last row. Its bytes come in blue, green, red order.
  const std::uint8_t* p = page.image.view().pixel(4, 2);
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
  // Right after creation the backup holds the same bytes as the image.
  EXPECT_EQ(0, std::memcmp(page.image.data(), page.backup.data(), page.image.view().byteSize()));
  EXPECT_EQ(app->shell.title, "Quorvia_24  - Untitled1.bmp");
  EXPECT_EQ(port.status[2], "5 * 3");
  EXPECT_EQ(app->newImage.untitledCounter, 2);
}

TEST_F(PageOpsTest, CancelledNewImageDoesNotUseUpTheNumber) {
  // A cancelled dialog makes no page, and the next page is still Untitled1.
  port.cancelDialog(2);
  EXPECT_FALSE(createNewImage(*app));
  EXPECT_EQ(app->pages.count(), 0);
  ASSERT_TRUE(newImage());
  EXPECT_EQ(app->pages.current()->fileName, "Untitled1.bmp");
}

TEST_F(PageOpsTest, ClosingTheFirstOfThreePagesFreesSlotZeroForTheNext) {
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  switchToPage(*app, 0);
  // Message 4 is the close confirmation, answered OK when no answer is queued.
  app->settingsClick(8);  // message 4 answered OK
  EXPECT_EQ(port.messagesShown.back(), 4);
  EXPECT_EQ(app->pages.count(), 2);
  // The lowest used slot, 1, becomes current, and tab order keeps 1 then 2.
  EXPECT_EQ(app->pages.currentSlot(), 1);
  EXPECT_EQ(app->pages.tabs(), (std::vector<int>{1, 2}));

  ASSERT_TRUE(newImage());
  // The freed slot 0 is reused, but its tab is appended after the others.
  EXPECT_EQ(app->pages.currentSlot(), 0);
  EXPECT_EQ(app->pages.tabs(), (std::vector<int>{1, 2, 0}));
}

TEST_F(PageOpsTest, ClosingTheLastPageDisablesImageCommandsAndResetsTitle) {
  ASSERT_TRUE(newImage());
  EXPECT_TRUE(app->commands.enabled("EditMenu"));
  EXPECT_TRUE(app->commands.enabled("save"));
  // Queued answers are used in order; false declines the first message.
  port.messageAnswers = {false};
  app->settingsClick(8);  // Cancel keeps the page
  EXPECT_EQ(app->pages.count(), 1);

  app->pageMouseMove(app->pages.currentSlot(), MouseInput{3, 4});
  // The pointer position shows in panel 1 until the last page closes.
  EXPECT_EQ(port.status[1], " X = 3 Y = 4");
  app->settingsClick(8);
  EXPECT_EQ(app->pages.count(), 0);
  EXPECT_FALSE(app->pages.pageOpen());
  EXPECT_EQ(port.title, "Quorvia_24 ");
  EXPECT_EQ(port.status[1], "X =  Y =");
  EXPECT_EQ(port.status[2], "");
  for (const char* name : {"EditMenu", "ImageMenu", "MiscMenu", "ImagesMenu", "SaveItem",
                           "CloneItem", "ZoomInItem", "save", "undo", "AppImage", "action_btn"})
    EXPECT_FALSE(app->commands.enabled(name)) << name;
  for (const char* name : {"NewItem", "OpenItem", "BrowseItem", "SettingsMenu", "HelpMenu"})
    EXPECT_TRUE(app->commands.enabled(name)) << name;
}

// ImagesMenu is enabled only from two pages up.
TEST_F(PageOpsTest, ImagesMenuNeedsTwoPages) {
  EXPECT_FALSE(app->commands.enabled("ImagesMenu"));
  ASSERT_TRUE(newImage());
  EXPECT_FALSE(app->commands.enabled("ImagesMenu"));
  ASSERT_TRUE(newImage());
  EXPECT_TRUE(app->commands.enabled("ImagesMenu"));
}

TEST_F(PageOpsTest, NextAndPreviousFollowTabOrderAndWrap) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(newImage());
  EXPECT_EQ(app->pages.currentSlot(), 2);
  // Tabs are 0, 1, 2 with 2 current. Next wraps to 0, previous from 0 wraps to 2, then steps to 1.
  app->settingsClick(51);
  EXPECT_EQ(app->pages.currentSlot(), 0);
  app->settingsClick(52);
  EXPECT_EQ(app->pages.currentSlot(), 2);
  app->settingsClick(52);
  EXPECT_EQ(app->pages.currentSlot(), 1);
  EXPECT_EQ(app->shell.title, "Quorvia_24  - Untitled2.bmp");
}

TEST_F(PageOpsTest, CloneCopiesSizeAndContentUnderTheSourceName) {
  ASSERT_TRUE(newImage(7, 4));
  PageRecord& source = *app->pages.current();
  source.image.view().pixel(6, 0)[2] = 200;
  commitImage(*app);
  const int widthBefore = app->newImage.width;

  // Accepting with no callback keeps the dialog's preset, the source's 7×4.
  port.acceptDialog(2);  // the dialog opens with the source's size
  app->settingsClick(97);
  EXPECT_EQ(port.messagesShown.back(), 31);
  ASSERT_EQ(app->pages.count(), 2);
  const PageRecord& clone = *app->pages.current();
  EXPECT_EQ(app->pages.currentSlot(), 1);
  // Untitled1.bmp is the source page's name, which the clone takes over.
  EXPECT_EQ(clone.fileName, "Untitled1.bmp");
  EXPECT_TRUE(clone.noFile);
  EXPECT_EQ(clone.width, 7);
  EXPECT_EQ(clone.height, 4);
  EXPECT_EQ(clone.image.view().pixel(6, 0)[2], 200);
  EXPECT_EQ(clone.backup.view().pixel(6, 0)[2], 200);
  // The clone has its own buffer, not a view of the source's.
  EXPECT_NE(clone.image.data(), app->pages.record(0).image.data());
  // The New settings are back to what they were before the clone.
  EXPECT_EQ(app->newImage.width, widthBefore);

  // Message 31 answered No leaves the page count unchanged.
  port.messageAnswers = {false};  // "No" clones nothing
  app->settingsClick(97);
  EXPECT_EQ(app->pages.count(), 2);
}

TEST_F(PageOpsTest, ResizeDropsContourAndClearsMaskAndWeight) {
  ASSERT_TRUE(newImage(10, 10));
  PageRecord& page = *app->pages.current();
  page.contour = PlaneBuffer(10, 10, 1);
  page.mask.fill(9);
  page.weight.fill(9);
  page.maskBounds = {1, 5, 1, 5};
  page.view.zoom = 400;

  // Resizing to 13×6 must drop the contour, zero the mask and weight and reset the zoom and mask
  // bounds.
  ASSERT_TRUE(resizePlanes(*app, 13, 6));
  EXPECT_TRUE(page.contour.empty());
  EXPECT_EQ(page.width, 13);
  EXPECT_EQ(page.height, 6);
  EXPECT_EQ(page.mask.width(), 13);
  // The last pixel of the new mask is 0 although the old mask was filled with 9.
  EXPECT_EQ(page.mask.view().pixel(12, 5)[0], 0);
  EXPECT_EQ(page.weight.view().pixel(0, 0)[0], 0);
  EXPECT_EQ(page.maskBounds, MaskBounds::emptyFor(13, 6));
  EXPECT_EQ(page.view.zoom, 100);
  EXPECT_EQ(port.status[2], "13 * 6");
}

TEST_F(PageOpsTest, CommitAndRestoreCopyBetweenImageAndBackup) {
  ASSERT_TRUE(newImage(3, 3));
  PageRecord& page = *app->pages.current();
  const std::uint8_t before = page.image.view().pixel(1, 1)[0];
  page.image.view().pixel(1, 1)[0] = 77;
  restoreImage(*app);
  EXPECT_EQ(page.image.view().pixel(1, 1)[0], before);
  page.image.view().pixel(1, 1)[0] = 77;
  commitImage(*app);
  EXPECT_EQ(page.backup.view().pixel(1, 1)[0], 77);
}

TEST_F(PageOpsTest, AllSlotsInUseCreatesNothingAndSaysSo) {
  // Fills every one of the kPageSlots (32) slots.
  for (int i = 0; i < kPageSlots; ++i) ASSERT_TRUE(newImage(2, 2)) << i;
  const auto dialogsBefore = port.dialogsRun.size();
  EXPECT_FALSE(createNewImage(*app));
  EXPECT_EQ(app->pages.count(), kPageSlots);
  // No dialog is run when no slot is free.
  EXPECT_EQ(port.dialogsRun.size(), dialogsBefore);  // no dialog for a page that cannot be
  EXPECT_EQ(port.messagesShown.back(), -1);
  // Message -1 is the no-free-slot text, which names the slot count.
  EXPECT_TRUE(port.messageTexts.back().contains("32"));

  app->settingsClick(97);  // clone asks, then reports
  EXPECT_EQ(app->pages.count(), kPageSlots);
}

TEST_F(PageOpsTest, UndockingRemovesTheTabAndDockingAppendsItAtTheEnd) {
  ASSERT_TRUE(newImage());
  ASSERT_TRUE(newImage());
  switchToPage(*app, 0);
  // Page 0 is current, so 95 undocks it and later docks it back at the end of the tabs.
  app->settingsClick(95);
  EXPECT_FALSE(app->pages.record(0).docked);
  EXPECT_EQ(app->pages.tabs(), (std::vector<int>{1}));
  app->settingsClick(95);
  EXPECT_TRUE(app->pages.record(0).docked);
  EXPECT_EQ(app->pages.tabs(), (std::vector<int>{1, 0}));
}

TEST_F(PageOpsTest, CloseAllAsksOnceAndClosesEverything) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(newImage());
  port.messagesShown.clear();
  app->settingsClick(96);
  // Message 29 is shown once for all three pages.
  EXPECT_EQ(port.messagesShown, (std::vector<int>{29}));
  EXPECT_EQ(app->pages.count(), 0);
  EXPECT_TRUE(app->pages.tabs().empty());
}

}  // namespace
}  // namespace q24
