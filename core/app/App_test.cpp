/*
 * Drives App through the fixture's ScriptedPort, which records the title, dialogs run, messages
 * shown, status lines and beeps, and answers messages and colour choices from scripted queues in
 * order. The tests cover the command states at start, settingsClick dispatch by tag, the panic
 * reset, the colour handlers, and the exit flow with its settings write and read-back. They also
 * cover clamping of bad stored values, mouse routing on a page, and message texts.
 */
#include "core/app/App.h"

#include <QFile>

#include "core/app/Messages.h"
#include "core/settings/IniFile.h"
#include "core/testing/AppFixture.h"

namespace q24 {
namespace {

using AppTest = AppFixture;

TEST_F(AppTest, StartsWithNoPageAndImageCommandsDisabled) {
  // With no page open, the title is the program name followed by a space.
  EXPECT_EQ(port.title, "Quorvia_24 ");
  EXPECT_FALSE(app->pages.pageOpen());
  // These follow the with-page rules in CommandTable, and ImagesMenu needs two pages.
  for (const char* name : {"EditMenu", "ImageMenu", "MiscMenu", "ImagesMenu", "save", "undo"})
    EXPECT_FALSE(app->commands.enabled(name)) << name;
  EXPECT_EQ(app->colors.foreground.windows, 0xFFFFFFu);
  EXPECT_EQ(app->colors.background.windows, 0u);
  EXPECT_TRUE(app->commands.checked("PageTabsItem"));
  EXPECT_TRUE(app->commands.checked("ToolbarItem"));
  // MasterSlaveItem is declared hidden and MaskTile starts disabled.
  EXPECT_FALSE(app->commands.visible("MasterSlaveItem"));
  EXPECT_FALSE(app->commands.enabled("MaskTile"));
}

TEST_F(AppTest, CommandsNeedingAPageDoNothingWithoutOne) {
  port.messagesShown.clear();
  // Tags of page commands such as Save (3), Close (8), Clone (97) and Export mask (103). Without a
  // page, none of them shows a message or runs a dialog.
  for (int tag : {3, 4, 5, 6, 8, 12, 14, 38, 61, 95, 96, 97, 103}) app->settingsClick(tag);
  EXPECT_TRUE(port.messagesShown.empty());
  EXPECT_TRUE(port.dialogsRun.empty());
}

TEST_F(AppTest, UnknownTagsAndMasterSlaveChangeNothing) {
  ASSERT_TRUE(newImage());
  // revision() advances on any enabled, checked or visible change, so an equal revision proves no
  // command state moved.
  const auto revision = app->commands.revision();
  const auto title = port.title;
  for (int tag : {0, 15, 98, 99, 1000, -3}) app->settingsClick(tag);
  EXPECT_EQ(app->commands.revision(), revision);
  EXPECT_EQ(port.title, title);
  EXPECT_EQ(app->pages.count(), 1);
}

TEST_F(AppTest, DialogRowsRunTheirNumberedDialog) {
  struct Row {
    int tag;
    int dialog;
  };
  const Row rows[] = {{7, 4}, {22, 0}, {23, 6}, {25, 19}, {26, 12}, {41, 1}, {42, 14}, {201, 21}};
  for (const Row& row : rows) {
    port.dialogsRun.clear();
    app->settingsClick(row.tag);
    EXPECT_EQ(port.dialogsRun, (std::vector<int>{row.dialog})) << row.tag;
  }
  // The contour and edge detector dialogs need a page.
  const Row pageRows[] = {{24, 20}, {62, 27}};
  for (const Row& row : pageRows) {
    port.dialogsRun.clear();
    app->settingsClick(row.tag);
    EXPECT_TRUE(port.dialogsRun.empty()) << row.tag;
  }
  ASSERT_TRUE(newImage(10, 10));
  for (const Row& row : pageRows) {
    port.dialogsRun.clear();
    app->settingsClick(row.tag);
    EXPECT_EQ(port.dialogsRun, (std::vector<int>{row.dialog})) << row.tag;
  }
}

TEST_F(AppTest, ToolbarToggles) {
  // Tag 34 toggles the panel and the ToolbarItem check together.
  app->settingsClick(34);
  EXPECT_FALSE(app->shell.toolPanelVisible);
  EXPECT_FALSE(app->commands.checked("ToolbarItem"));
  app->settingsClick(34);
  EXPECT_TRUE(app->shell.toolPanelVisible);

  // The panel starts on the right, from the ToolsRight default of 1.
  EXPECT_TRUE(app->shell.toolPanelRight);
  app->settingsClick(310);
  EXPECT_FALSE(app->shell.toolPanelRight);
  app->settingsClick(310);
  EXPECT_TRUE(app->shell.toolPanelRight);
}

TEST_F(AppTest, PanicNeedsConfirmationAndOnlyChecksPageTabs) {
  int resets = 0;
  // Weights of 1, 10 and 100 make the sum show which groups ran: 11 means groups 0 and 6 ran and
  // group 12 did not.
  app->resetGroups.registerGroup(0, [&] { resets += 1; });
  app->resetGroups.registerGroup(6, [&] { resets += 10; });
  app->resetGroups.registerGroup(12, [&] { resets += 100; });
  app->settingsClick(311);  // tabs off
  ASSERT_FALSE(app->commands.checked("PageTabsItem"));
  app->colors.foreground.set(0x123456);

  // The first confirmation is answered no. The queue is then empty, and the second click goes
  // ahead with the reset.
  port.messageAnswers = {false};
  app->settingsClick(28);
  EXPECT_EQ(resets, 0);

  app->settingsClick(28);
  EXPECT_EQ(port.messagesShown.back(), 5);
  EXPECT_EQ(resets, 11);
  EXPECT_TRUE(app->commands.checked("PageTabsItem"));
  EXPECT_FALSE(app->shell.tabStripVisible);  // the strip follows from its next toggle
  // The panic reset leaves the chosen foreground colour as it was.
  EXPECT_EQ(app->colors.foreground.windows, 0x123456u);
}

TEST_F(AppTest, ReverseSwapsWholeColorRecords) {
  // spare marks the record, so the swap is seen to move whole records and not just the colour
  // value.
  app->colors.foreground.spare = 7;
  app->runHandler("ReverseFBClick");
  EXPECT_EQ(app->colors.foreground.windows, 0u);
  EXPECT_EQ(app->colors.background.windows, 0xFFFFFFu);
  EXPECT_EQ(app->colors.background.spare, 7u);
}

TEST_F(AppTest, ChoosingForegroundSetsTheRecordOnlyOnOk) {
  // nullopt answers the first colour dialog as cancelled; the second returns a chosen colour.
  port.colorAnswers = {std::nullopt, ColorRecord::fromWindows(0x0000FF)};
  app->runHandler("ColorForgMouseDown");
  EXPECT_EQ(app->colors.foreground.windows, 0xFFFFFFu);
  app->runHandler("ColorForgMouseDown");
  EXPECT_EQ(app->colors.foreground.windows, 0x0000FFu);
  // The pixel form holds the same colour with red and blue swapped: windows 0x0000FF gives pixel
  // 0xFF0000.
  EXPECT_EQ(app->colors.foreground.pixel, 0xFF0000u);
}

TEST_F(AppTest, CancelledExitWritesNothingAndKeepsPages) {
  ASSERT_TRUE(newImage());
  port.messageAnswers = {false};
  EXPECT_FALSE(app->requestClose());
  EXPECT_EQ(port.messagesShown.back(), 1);
  EXPECT_EQ(app->pages.count(), 1);
  // A cancelled close writes no settings file.
  EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(AppTest, ConfirmedExitSavesSettingsThenClosesPages) {
  ASSERT_TRUE(newImage(123, 45));
  app->settingsClick(32);   // horizontal ruler on
  app->settingsClick(310);  // panel to the left
  ASSERT_TRUE(app->requestClose());
  EXPECT_EQ(app->pages.count(), 0);

  IniFile ini;
  ASSERT_TRUE(ini.load(settingsPath()));
  for (const char* section :
       {"Colors", "Misc_Params", "Directory", "UndoBuffer", "New_Image", "View", "Settings"})
    EXPECT_TRUE(ini.hasSection(section)) << section;
  EXPECT_EQ(ini.value("New_Image", "Width"), "123");
  EXPECT_EQ(ini.value("View", "HRuler"), "1");
  EXPECT_EQ(ini.value("View", "ToolsRight"), "0");
  EXPECT_EQ(ini.value("Colors", "FPick"), "16777215");

  // A second run reads them back.
  ScriptedPort port2;
  App second(port2);
  second.startup({});
  EXPECT_EQ(second.newImage.width, 123);
  EXPECT_TRUE(second.view.horizontalRuler);
  EXPECT_TRUE(second.commands.checked("HRulerItem"));
  EXPECT_FALSE(second.shell.toolPanelRight);
}

TEST_F(AppTest, MalformedAndOutOfRangeSettingsKeepOrClampDefaults) {
  QFile f(settingsPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Width is not a number, Height is over range, Color_index is negative, MaxStrokes is hex and
  // RUF_Value is 0.
  f.write(
      "[New_Image]\nWidth=abc\nHeight=100000\nColor_index=-4\n"
      "[UndoBuffer]\nMaxBuff=25\nMaxStrokes=0x10\n"
      "[View]\nVPTabs=0\nScroll=7\n"
      "[Misc_Params]\nRUF_Value=0\n");
  f.close();
  ScriptedPort port2;
  App second(port2);
  second.startup({});
  // Expected results: Width keeps 400 and Height clamps to 9999. Color_index ends at 0, MaxBuff=25
  // and the hex MaxStrokes end at 10, and RUF_Value rises to 1.
  EXPECT_EQ(second.newImage.width, 400);
  EXPECT_EQ(second.newImage.height, 9999);
  EXPECT_EQ(second.newImage.colorIndex, 0);
  EXPECT_EQ(second.undo.maxBuffers, 10);
  EXPECT_EQ(second.undo.maxStrokes, 10);
  EXPECT_EQ(second.misc.recentFileCount, 1);
  EXPECT_TRUE(second.view.scrollBars);
  // "VPTabs" restores the check only; the strip shows at start-up anyway.
  EXPECT_FALSE(second.commands.checked("PageTabsItem"));
  EXPECT_TRUE(second.shell.tabStripVisible);
}

TEST_F(AppTest, CtrlClickPicksCtrlDragPansOnly) {
  ASSERT_TRUE(newImage(20, 20));
  PageRecord& page = *app->pages.current();
  std::uint8_t* p = page.image.view().pixel(3, 4);
  // Pixel bytes run blue, green, red, so 10, 20, 30 read back as windows 0x0A141E, with red in the
  // low byte.
  p[0] = 10;  // blue
  p[1] = 20;
  p[2] = 30;  // red
  MouseInput in{3, 4, 100, 100, MouseButton::Left, false, true, false};
  // A Ctrl press starts panning before any move; releasing without moving picks the colour under
  // the cursor.
  app->pageMouseDown(0, in);
  EXPECT_EQ(page.dragState, kDragPanning);
  app->pageMouseUp(0, in);
  EXPECT_EQ(page.dragState, kDragIdle);
  EXPECT_EQ(app->colors.foreground.windows, 0x0A141Eu);

  in.button = MouseButton::Right;
  app->pageMouseDown(0, in);
  MouseInput moved = in;
  moved.x = 8;
  moved.screenX = 105;
  // Moving the screen position 5 to the right pans the origin to -5, and the second status field
  // shows the image position.
  app->pageMouseMove(0, moved);
  app->pageMouseUp(0, moved);
  EXPECT_EQ(app->colors.background.windows, 0u);  // a drag picks nothing
  EXPECT_EQ(page.view.originX, -5);
  EXPECT_EQ(port.status[1], " X = 8 Y = 4");
}

TEST_F(AppTest, LeftPressRoutesToTheToolWithTheClearFlag) {
  ASSERT_TRUE(newImage());
  std::vector<bool> clears;
  app->hooks.toolPress = [&](App& a, const MouseInput&) {
    // The hook records whether this press asked the stroke to clear planes.
    clears.push_back(a.pages.current()->clearPlanesOnStroke);
  };
  MouseInput in;
  app->pageMouseDown(0, in);
  in.shift = true;
  app->pageMouseDown(0, in);
  in.ctrl = true;  // Ctrl+Shift sets the clone point instead
  app->pageMouseDown(0, in);
  // A plain press clears and a Shift press does not. Ctrl+Shift never reaches the tool hook and
  // beeps once.
  EXPECT_EQ(clears, (std::vector<bool>{true, false}));
  EXPECT_EQ(port.beeps, 1);
}

TEST(Messages, TextsKeepTheirOwnSpelling) {
  EXPECT_EQ(messageText(30), "Invalid or outdated file format. Plese, update user defined files.");
  EXPECT_EQ(tileSizeMessage(3000, 800),
            "Resulting image size is: 3000 X 800! Press OK if you want to proceed!");
  // Message 9 asks Yes/No; message 1, the close confirmation, asks OK/Cancel.
  EXPECT_EQ(messageDecl(9).buttons, MessageButtons::YesNo);
  EXPECT_EQ(messageDecl(1).buttons, MessageButtons::OkCancel);
}

}  // namespace
}  // namespace q24
