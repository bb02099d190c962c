/*
 * Tests the plug-in submenus inside a full main window. Installed and discovered plug-ins must
 * appear one item each, with object names and data tags by list position. A revision bump must
 * replace the items. Triggering an image item must run that plug-in on the current page.
 */
#include "gui/plugins/PluginMenus.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"
#include "core/testing/PluginFolder.h"

namespace q24 {
namespace {

using testing::settle;

class PluginMenuTest : public ::testing::Test, public testing::MainWindowFixture {
 protected:
  QMenu* submenu(const char* name) { return window.findChild<QMenu*>(QLatin1String(name)); }
  // Each item as "objectName caption tag".
  QStringList items(const char* name) {
    QStringList out;
    for (const QAction* a : submenu(name)->actions())
      out << QStringLiteral("%1 %2 %3").arg(a->objectName(), a->text()).arg(a->data().toInt());
    return out;
  }

  // Built after the fixture base, so the app it refers to already exists.
  testing::PluginFolder plugins{app};
};

TEST_F(PluginMenuTest, SubmenusHoldOneItemPerPlugInWithItsIdAsTag) {
  plugins.installProbe(QStringLiteral("probe_record_v10_true"), QStringLiteral("a.QPI"));
  plugins.installSample(QStringLiteral("invert.QPI"));
  plugins.installSample(QStringLiteral("fade.QPV"));
  plugins.discover();
  // Lets queued work finish before the menus are read.
  settle();
  EXPECT_EQ(items("QPI_item"),
            (QStringList{"QPI_plugin0 probe_record_v10_true 0", "QPI_plugin1 Invert image 1"}));
  EXPECT_EQ(items("QPV_item"), QStringList{"QPV_plugin0 Fade to background 0"});
  EXPECT_TRUE(submenu("QPI_item")->isEnabled());

  // Listed again: the items are replaced, and an '&' in a caption is shown.
  app.plugins.lists[0].pop_back();
  app.plugins.lists[0][0].caption = QStringLiteral("Black & white");
  // Editing the list alone changes nothing; the bumped revision is what lets the next refresh
  // rebuild.
  ++app.plugins.revision;
  window.applyCommandStates();
  settle();
  EXPECT_EQ(items("QPI_item"), QStringList{"QPI_plugin0 Black && white 0"});
}

TEST_F(PluginMenuTest, ChoosingAnItemRunsItsPlugInOnThePage) {
  plugins.installSample(QStringLiteral("fade.QPV"));
  plugins.installSample(QStringLiteral("invert.QPI"));
  plugins.discover();
  newImage(4, 3);
  PageRecord& page = *app.pages.current();
  // Both planes hold 10, 20, 30 before the run.
  for (PlaneBuffer* plane : {&page.image, &page.backup}) plane->fill(10, 20, 30);
  submenu("QPI_item")->actions().at(0)->trigger();
  settle();
  const std::uint8_t* px = page.image.view().pixel(0, 0);
  // Each channel is inverted: 255-10=245, 255-20=235 and 255-30=225.
  EXPECT_EQ(std::vector<int>({px[0], px[1], px[2]}), std::vector<int>({245, 235, 225}));
  EXPECT_EQ(app.pages.count(), 1) << "the image plug-in, not the video one";
}

}  // namespace
}  // namespace q24
