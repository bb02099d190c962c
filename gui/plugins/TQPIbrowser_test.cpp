/*
 * Tests the plug-in browser both as opened from the main window's browse actions and as
 * constructed directly. It checks the title, size and listed captions for each kind, and what a
 * clicked row shows in the name, memo and address label. It also checks that Execute runs the
 * shown plug-in on the current page while the dialog stays visible. Helpers read the list and memo
 * back as text and click rows with mouse events sent to the list's viewport.
 */
#include "gui/plugins/TQPIbrowser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"
#include "core/testing/PluginFolder.h"

namespace q24 {
namespace {

using testing::child;
using testing::settle;
using testing::whenModalShown;

class PluginBrowserTest : public ::testing::Test, public testing::MainWindowFixture {
 protected:
  QStringList listed(TQPIbrowser& b) {
    QStringList texts;
    auto* list = child<QListWidget>(&b, QStringLiteral("QPI_listbox"));
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  // One string per text block, that is, one per memo line.
  QStringList memoLines(TQPIbrowser& b) {
    QStringList lines;
    const QTextDocument* doc = child<QPlainTextEdit>(&b, QStringLiteral("QPI_memo"))->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
      lines << block.text();
    return lines;
  }
  static QString text(TQPIbrowser& b, const char* label) {
    return child<QLabel>(&b, QLatin1String(label))->text();
  }
  // Sends a press and then a release at the row's centre to the viewport, which takes the list's
  // mouse input; the item click needs both events.
  static void clickRow(TQPIbrowser& b, int row) {
    auto* list = child<QListWidget>(&b, QStringLiteral("QPI_listbox"));
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  testing::PluginFolder plugins{app};
};

TEST_F(PluginBrowserTest, BrowseItemsOpenTheBrowserOverTheirKind) {
  plugins.installProbe(QStringLiteral("probe_line_feeds_0"), QStringLiteral("a.QPI"));
  plugins.installSample(QStringLiteral("invert.QPI"));
  plugins.installSample(QStringLiteral("fade.QPV"));
  plugins.discover();
  struct Case {
    const char* item;
    const char* caption;
    QStringList captions;
  };
  const Case cases[] = {
      {"QPI_browse", "Browse QPI plug-ins", {"probe_line_feeds_0", "Invert image"}},
      {"QPV_browse", "Browse QPV plug-ins", {"Fade to background"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    auto* item = window.findChild<QAction*>(QLatin1String(c.item));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool seen = false;
    // Any other modal is closed at once, so the run does not block; only the browser is inspected.
    whenModalShown([&](QWidget* modal) {
      auto* b = qobject_cast<TQPIbrowser*>(modal);
      if (!b) {
        modal->close();
        return;
      }
      seen = true;
      EXPECT_EQ(b->windowTitle(), c.caption);
      EXPECT_EQ(b->size(), QSize(TQPIbrowser::kWidth, TQPIbrowser::kHeight));
      EXPECT_EQ(listed(*b), c.captions);
      EXPECT_EQ(child<QListWidget>(b, QStringLiteral("QPI_listbox"))->currentRow(), 0);
      EXPECT_EQ(text(*b, "QPI_name"), c.captions.front());
      EXPECT_EQ(child<QPushButton>(b, QStringLiteral("OK_btn"))->text(), "Execute plug-in!");
      // Clicking Close ends the modal run that the trigger started.
      for (QPushButton* button : b->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Close")) button->click();
    });
    item->trigger();
    settle();
    EXPECT_TRUE(seen);
    // The browse tag reads 0 after the dialog closes, for both kinds.
    EXPECT_EQ(app.plugins.browseTag, 0);
  }
}

TEST_F(PluginBrowserTest, ClickedPlugInShowsItsDescriptionLinesAndAddress) {
  plugins.installProbe(QStringLiteral("probe_line_feeds_2"), QStringLiteral("a.QPI"));
  plugins.installProbe(QStringLiteral("probe_description_full"), QStringLiteral("b.QPI"));
  plugins.installSample(QStringLiteral("invert.QPI"));
  plugins.discover();
  TQPIbrowser b(app);
  // Construction already shows row 0, so its three lines are in the memo before any click.
  EXPECT_EQ(memoLines(b), (QStringList{"line 0", "line 1", "line 2"}));
  EXPECT_TRUE(child<QPlainTextEdit>(&b, QStringLiteral("QPI_memo"))->isReadOnly());

  struct Case {
    int row;
    const char* name;
    const char* firstLine;
    QString url;
    bool link;
  };
  // Rows are clicked out of order, so each case must replace everything the previous one showed.
  const Case cases[] = {
      {2, "Invert image", "Invert image", QStringLiteral("https://example.org/quorvia24/invert"),
       true},
      // An address that is no web address stays text.
      {1, "probe_description_full", "xxx", QString(127, QLatin1Char('x')), false},
      {0, "probe_line_feeds_2", "line 0", QStringLiteral("https://example.org/probe"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clickRow(b, c.row);
    EXPECT_EQ(text(b, "QPI_name"), c.name);
    EXPECT_TRUE(memoLines(b).front().startsWith(QLatin1String(c.firstLine)));
    auto* url = child<QLabel>(&b, QStringLiteral("QPI_url"));
    EXPECT_EQ(url->toolTip(), c.url);
    EXPECT_EQ(url->textFormat() == Qt::RichText, c.link);
    // A linked address appears in an href attribute; a plain-text one never does.
    EXPECT_EQ(url->text().contains(QStringLiteral("href=\"%1\"").arg(c.url)), c.link);
  }
  // Checks that the last case's three lines replaced the earlier rows' text rather than adding to
  // it.
  EXPECT_EQ(memoLines(b).size(), 3) << "the memo holds the shown plug-in's lines only";
}

TEST_F(PluginBrowserTest, ExecuteRunsTheShownPlugInOnThePageAndStaysOpen) {
  plugins.installSample(QStringLiteral("invert.QPI"));
  plugins.discover();
  newImage(4, 3);
  PageRecord& page = *app.pages.current();
  for (PlaneBuffer* plane : {&page.image, &page.backup}) plane->fill(10, 20, 30);
  TQPIbrowser b(app);
  b.show();
  child<QPushButton>(&b, QStringLiteral("OK_btn"))->click();
  settle();
  const std::uint8_t* px = page.image.view().pixel(3, 2);
  // Pixel (3, 2) is the last pixel of the 4 by 3 image; inverting 10, 20, 30 gives 245, 235, 225.
  EXPECT_EQ(std::vector<int>({px[0], px[1], px[2]}), std::vector<int>({245, 235, 225}));
  // Execute leaves the dialog open.
  EXPECT_TRUE(b.isVisible());
}

}  // namespace
}  // namespace q24
