/*
 * Tests plug-in discovery, running, descriptions, editor lookup and link checks through the public
 * functions, using probe plug-ins that testing::PluginFolder installs into a temporary folder. The
 * PluginsTest fixture points Q24_PROBE_REPORT at a report file, and a probe writes what it saw
 * into it; reported() reads that text back. A typical test installs probes, calls discover() so
 * the lists exist, runs or describes a plug-in by its index in the list, and then checks the app
 * state and what the port recorded: messages shown, status lines and repaints. planesOf and
 * undoState take snapshots of a page, so the fault tests can show that nothing changed.
 */
#include "core/plugins/Plugins.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "core/pages/undo/Undo.h"
#include "core/regions/ViewSelection.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "core/testing/AppFixture.h"
#include "core/testing/PluginFolder.h"

namespace q24 {
namespace {

class PluginsTest : public AppFixture {
 protected:
  // The variable is set here and unset in the destructor, so every run in a test sees the same
  // report path and no later test finds it left over.
  PluginsTest() {
    report = dir.path() + QStringLiteral("/report.txt");
    qputenv("Q24_PROBE_REPORT", report.toLocal8Bit());
  }
  ~PluginsTest() override { qunsetenv("Q24_PROBE_REPORT"); }

  void install(const QString& probe, const QString& name) { plugins.installProbe(probe, name); }
  void discover() { plugins.discover(); }
  // One image plug-in, listed, on a fresh `w` x `h` page.
  void setUpRun(const QString& probe, int w = 6, int h = 4) {
    // Removing the earlier probe.QPI first lets a looped test call setUpRun again and still have
    // exactly one image plug-in listed, now the new probe.
    QFile::remove(plugins.filePath(QStringLiteral("probe.QPI")));
    install(probe, QStringLiteral("probe.QPI"));
    discover();
    ASSERT_EQ(app->plugins.list(PluginKind::Image).size(), 1u);
    ASSERT_TRUE(newImage(w, h));
  }
  QString reported() {
    QFile f(report);
    // An empty string means the probe wrote no report; tests use that to show the plug-in never
    // ran.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
  }
  // Joins the raw bytes of the image, backup, mask and weight planes, so a single before/after
  // comparison catches a change in any of the four.
  QByteArray planesOf(int slot) {
    const PageRecord& p = app->pages.record(slot);
    QByteArray bytes;
    for (const PlaneBuffer* b : {&p.image, &p.backup, &p.mask, &p.weight})
      bytes.append(reinterpret_cast<const char*>(b->data()), qsizetype(b->view().byteSize()));
    return bytes;
  }
  // The pair (currentIndex, count) of the slot's undo store; comparing whole pairs shows that no
  // step was added and the position did not move.
  std::pair<int, int> undoState(int slot) {
    const PageUndoStore& s = app->undoStores.pages[std::size_t(slot)];
    return {s.currentIndex, s.count};
  }
  std::vector<QString> captions(PluginKind kind) {
    std::vector<QString> out;
    for (const PluginEntry& e : app->plugins.list(kind)) out.push_back(e.caption);
    return out;
  }

  testing::PluginFolder plugins{*app};
  QString report;
};

// Files are taken by name, so the captions come out as a.QPI, b.QPI, c.qpi; the lowercase
// extension still counts. The crashing, unidentified and other-SDK files are skipped with a reason
// each, and notes.txt is not a plug-in.
TEST_F(PluginsTest, DiscoveryListsByNameAndSkipsWhatCannotRun) {
  install(QStringLiteral("probe_record_v10_true"), QStringLiteral("b.QPI"));
  install(QStringLiteral("probe_record_v10_false"), QStringLiteral("a.QPI"));
  install(QStringLiteral("probe_crash_on_load"), QStringLiteral("a2.QPI"));
  install(QStringLiteral("probe_no_identification"), QStringLiteral("a3.QPI"));
  install(QStringLiteral("probe_other_abi"), QStringLiteral("a4.QPI"));
  install(QStringLiteral("probe_record_v11_true"), QStringLiteral("c.qpi"));
  install(QStringLiteral("probe_morph"), QStringLiteral("m.QPV"));
  QFile(plugins.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
  discover();

  EXPECT_EQ(captions(PluginKind::Image),
            (std::vector<QString>{"probe_record_v10_false", "probe_record_v10_true",
                                  "probe_record_v11_true"}));
  EXPECT_EQ(captions(PluginKind::Video), std::vector<QString>{"probe_morph"});
  // Reading from the checks below, the text holds kind 1, code 1011 and index 0 in the video list,
  // which is why editorPlugIn(1011) gives 0 and 1010 gives nothing.
  EXPECT_EQ(app->plugins.extensions, QStringList{"1-1011-0"});
  EXPECT_EQ(editorPlugIn(*app, 1011), 0);
  EXPECT_EQ(editorPlugIn(*app, 1010), std::nullopt);
  const QString skipped = app->plugins.skipped.join(QLatin1Char('\n'));
  for (const char* name : {"a2.QPI: stopped the plug-in runner", "a3.QPI: no identification",
                           "a4.QPI: built for SDK 2.0"})
    EXPECT_TRUE(skipped.contains(QLatin1String(name))) << name << "\n" << skipped.toStdString();
  for (const char* item : {"QPI_item", "QPI_browse", "QPV_item", "QPV_browse"})
    EXPECT_TRUE(app->commands.enabled(QString::fromLatin1(item))) << item;
}

// The only file is built for another SDK, so the count in the status line is 1 and neither kind
// gets any enabled item.
TEST_F(PluginsTest, StartUpCountsPlugInsOfAnotherSdkAndLeavesEmptyKindsDisabled) {
  install(QStringLiteral("probe_other_abi"), QStringLiteral("old.QPI"));
  qputenv("Q24_PLUGIN_PATH", plugins.path().toLocal8Bit());
  discoverAllPlugIns(*app);
  EXPECT_EQ(port.status[0], "1 plug-ins skipped: built for another SDK version");
  EXPECT_FALSE(app->commands.enabled(QStringLiteral("QPI_item")));
  EXPECT_FALSE(app->commands.enabled(QStringLiteral("QPV_browse")));
}

TEST_F(PluginsTest, FilesOthersMayWriteAreSkipped) {
  install(QStringLiteral("probe_record_v10_true"), QStringLiteral("open.QPI"));
  ::chmod(QFile::encodeName(plugins.filePath(QStringLiteral("open.QPI"))).constData(), 0666);
  discover();
  EXPECT_TRUE(app->plugins.list(PluginKind::Image).empty());
  EXPECT_TRUE(app->plugins.skipped.join(' ').contains("open.QPI: may be written by others"));
}

// A version 10 plug-in repaints when it returns true, and a version 11 plug-in when it returns
// false; in no case is a message shown.
TEST_F(PluginsTest, RepaintFollowsVersionAndResult) {
  struct Case {
    const char* probe;
    bool repainted;
  };
  for (const Case& c :
       {Case{"probe_record_v10_true", true}, Case{"probe_record_v10_false", false},
        Case{"probe_record_v11_true", false}, Case{"probe_record_v11_false", true}}) {
    SCOPED_TRACE(c.probe);
    setUpRun(QString::fromLatin1(c.probe));
    port.repaints.clear();
    EXPECT_TRUE(runPlugIn(*app, 0, PluginKind::Image));
    EXPECT_EQ(!port.repaints.empty(), c.repainted);
    EXPECT_TRUE(port.messagesShown.empty());
  }
}

TEST_F(PluginsTest, RecordShowsThePage) {
  setUpRun(QStringLiteral("probe_record_v10_true"), 6, 4);
  ASSERT_TRUE(selectRectangle(*app, 1, 0, 3, 2));
  // An odd width makes it easy to see that the record's new-size field comes from the new-image
  // setting.
  app->newImage.width = 321;
  ASSERT_TRUE(runPlugIn(*app, 0, PluginKind::Image));
  const QString r = reported();
  EXPECT_TRUE(r.contains("struct_size=512\nabi=65536\npage_open=1\n")) << r.toStdString();
  // Stride 20 is 6 pixels × 3 channels = 18 bytes, rounded up to 20; the 5-pixel page below gives
  // 15, rounded up to 16.
  EXPECT_TRUE(r.contains("image=1 6x4 stride 20 channels 3\n")) << r.toStdString();
  EXPECT_TRUE(r.contains("backup=1 mask=1 weight=1 contour=0 tile=0 texture=0\n"));
  EXPECT_TRUE(r.contains("mask_bounds=6 -1 0 3\n")) << r.toStdString();
  // The selection was made as the rectangle 1,0 to 3,2 on the 6x4 page.
  EXPECT_TRUE(r.contains("selection=1 4 1 0 3 0 3 2 1 2\n")) << r.toStdString();
  EXPECT_TRUE(r.contains("new_size=321 ")) << r.toStdString();
  EXPECT_TRUE(r.contains("sequence=0 0\n"));
}

// With no page open, id 0 (a.QPI, version 10) is refused with message 18 before it runs, so the
// report stays empty. Id 1 (version 11) runs on a record that is all zero.
TEST_F(PluginsTest, WithoutAPageVersion11RunsOnAnEmptyRecordAndVersion10IsRefused) {
  install(QStringLiteral("probe_record_v10_true"), QStringLiteral("a.QPI"));
  install(QStringLiteral("probe_record_v11_true"), QStringLiteral("b.QPI"));
  discover();
  EXPECT_FALSE(runPlugIn(*app, 0, PluginKind::Image));
  EXPECT_EQ(port.messagesShown, std::vector<int>{18});
  EXPECT_TRUE(reported().isEmpty());

  EXPECT_TRUE(runPlugIn(*app, 1, PluginKind::Image));
  const QString r = reported();
  EXPECT_TRUE(r.contains("page_open=0\nimage=0 0x0 stride 0 channels 0\n")) << r.toStdString();
  EXPECT_TRUE(r.contains("backup=0 mask=0 weight=0 contour=0 tile=0 texture=0\n"));
}

// An unknown version gets only a status note: no message, and no call into the plug-in.
TEST_F(PluginsTest, AnotherPlugInVersionDoesNothing) {
  setUpRun(QStringLiteral("probe_version_12"));
  EXPECT_FALSE(runPlugIn(*app, 0, PluginKind::Image));
  EXPECT_EQ(port.status[0], "unsupported plug-in version 12");
  EXPECT_TRUE(port.messagesShown.empty());
  EXPECT_TRUE(reported().isEmpty());
}

// The plug-in asks for a 5x4 page while the setting says 6 wide. The new page takes the next
// untitled number, and the plug-in's pixel (4,3), the last one, reads 77. Neither the setting nor
// the first page changes.
TEST_F(PluginsTest, NewPageRequestLetsThePlugInDrawIntoTheNewPage) {
  setUpRun(QStringLiteral("probe_new_page"), 6, 4);
  const int first = app->pages.currentSlot();
  const QByteArray before = planesOf(first);
  const int number = app->newImage.untitledCounter;
  ASSERT_TRUE(runPlugIn(*app, 0, PluginKind::Image));
  EXPECT_TRUE(reported().contains("made=1\n"));
  EXPECT_TRUE(reported().contains("image=1 5x4 stride 16 channels 3\n"))
      << reported().toStdString();
  const PageRecord& page = *app->pages.current();
  EXPECT_NE(app->pages.currentSlot(), first);
  EXPECT_EQ(page.fileName, untitledName(number));
  EXPECT_EQ(app->newImage.untitledCounter, number + 1);
  EXPECT_EQ(app->newImage.width, 6) << "the new-image setting is the user's";
  EXPECT_EQ(page.image.view().pixel(4, 3)[0], 77);
  EXPECT_EQ(planesOf(first), before);
}

// The probe saves an undo step and then discards its work, so the planes match the snapshot while
// the undo count grows by exactly one.
TEST_F(PluginsTest, UndoThenDiscardRestoresTheImageWithOneUndoStep) {
  setUpRun(QStringLiteral("probe_undo_discard"));
  const int slot = app->pages.currentSlot();
  const QByteArray before = planesOf(slot);
  const auto undoBefore = undoState(slot);
  ASSERT_TRUE(runPlugIn(*app, 0, PluginKind::Image));
  EXPECT_EQ(reported(), "saved=1 discarded=1\n");
  EXPECT_EQ(planesOf(slot), before);
  EXPECT_EQ(undoState(slot).second, undoBefore.second + 1);
}

// A crash, an early exit and an endless loop must each end with message 17, the planes and undo
// state as they were, and the status line set beforehand still showing.
TEST_F(PluginsTest, FaultsLeaveThePageAndUndoAsTheyWere) {
  for (const char* probe : {"probe_segfault", "probe_exit", "probe_loop"}) {
    SCOPED_TRACE(probe);
    setUpRun(QString::fromLatin1(probe));
    const int slot = app->pages.currentSlot();
    const QByteArray before = planesOf(slot);
    const auto undoBefore = undoState(slot);
    port.messagesShown.clear();
    port.escapes = {false, false, true};
    app->setStatus(0, QStringLiteral("Drawing ..."));
    EXPECT_FALSE(runPlugIn(*app, 0, PluginKind::Image));
    EXPECT_EQ(port.messagesShown, std::vector<int>{17});
    EXPECT_EQ(planesOf(slot), before);
    EXPECT_EQ(undoState(slot), undoBefore);
    EXPECT_EQ(port.status[0], "Drawing ...");
  }
}

// Each bad request is refused (0 in the report) without a message, and the valid ones after them
// still work: the sequence ends with 2 frames, and the second has a delay of 100 ms.
TEST_F(PluginsTest, RequestsWithBadValuesAreRefused) {
  setUpRun(QStringLiteral("probe_bad_values"), 6, 4);
  ASSERT_TRUE(runPlugIn(*app, 0, PluginKind::Image));
  EXPECT_EQ(reported(),
            "small_page=0\nlarge_page=0\nframe_without_sequence=0\nunknown=1\nrestored=1\n"
            "insert_past_end=0\nlong_delay=0\nnarrow_frame=0\nshort_stride=0\n"
            "get_past_end=0\nrelease_past_end=0\nappend=1\nget=1\ngot=1 read_only=1\n"
            "release=1\nreleased=1\nframes=2\n");
  EXPECT_TRUE(port.messagesShown.empty());
  ASSERT_NE(currentSequence(*app), nullptr);
  EXPECT_EQ(currentSequence(*app)->count(), 2);
  EXPECT_EQ(currentSequence(*app)->frames[1].delayMs, 100);
}

// Probes with 0, 1 and 2 line feeds give 1, 2 and 3 lines, the last one being "line i". The full
// probe fills 2047 characters of text and 127 of address, and 4.QPI crashes while describing,
// which shows message 17.
TEST_F(PluginsTest, DescriptionsSplitIntoLines) {
  struct Case {
    const char* probe;
    int lines;
  };
  int id = 0;
  for (const Case& c : {Case{"probe_line_feeds_0", 1}, Case{"probe_line_feeds_1", 2},
                        Case{"probe_line_feeds_2", 3}})
    install(QString::fromLatin1(c.probe), QStringLiteral("%1.QPI").arg(id++));
  install(QStringLiteral("probe_description_full"), QStringLiteral("3.QPI"));
  install(QStringLiteral("probe_record_v10_true"), QStringLiteral("4.QPI"));
  discover();
  for (int i = 0; i < 3; ++i) {
    const std::optional<PluginDescription> d = describePlugIn(*app, i, PluginKind::Image);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lines.size(), i + 1);
    EXPECT_EQ(d->lines.back(), QStringLiteral("line %1").arg(i));
    EXPECT_EQ(d->url, "https://example.org/probe");
  }
  const std::optional<PluginDescription> full = describePlugIn(*app, 3, PluginKind::Image);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->lines, QStringList{QString(2047, QLatin1Char('x'))});
  EXPECT_EQ(full->url, QString(127, QLatin1Char('x')));
  EXPECT_TRUE(port.messagesShown.empty());
  // This one crashes in QPI_Description.
  EXPECT_FALSE(describePlugIn(*app, 4, PluginKind::Image));
  EXPECT_EQ(port.messagesShown, std::vector<int>{17});
}

TEST_F(PluginsTest, InvertSampleInvertsWithOneUndoStep) {
  // Inversion takes each channel from 255: 10, 20, 30 become 245, 235, 225. The run adds one undo
  // step, and undoing it brings back 10.
  plugins.installSample(QStringLiteral("invert.QPI"));
  discover();
  ASSERT_TRUE(newImage(2, 2));
  PageRecord& page = *app->pages.current();
  for (PlaneBuffer* b : {&page.image, &page.backup}) b->fill(10, 20, 30);
  const int slot = app->pages.currentSlot();
  const auto undoBefore = undoState(slot);
  ASSERT_TRUE(runPlugIn(*app, 0, PluginKind::Image));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const std::uint8_t* p = page.image.view().pixel(x, y);
      EXPECT_EQ(std::vector<int>({p[0], p[1], p[2]}), std::vector<int>({245, 235, 225}));
    }
  EXPECT_EQ(undoState(slot).second, undoBefore.second + 1);
  undoLast(*app);
  EXPECT_EQ(page.image.view().pixel(1, 1)[0], 10);
}

// Discovering fade.QPV makes it the transition editor (code 1010) through the editorPlugIn lookup
// and the sequenceEditor hook. Running it on an 8x6 page opens a new page that holds a sequence of
// 10 frames at 100 ms.
TEST_F(PluginsTest, FadeSampleMakesASequenceOfTenFramesAndServesAsTransitionEditor) {
  plugins.installSample(QStringLiteral("fade.QPV"));
  discover();
  const std::optional<int> editor = editorPlugIn(*app, 1010);
  ASSERT_EQ(editor, 0);
  ASSERT_TRUE(app->hooks.sequenceEditor);
  EXPECT_EQ(app->hooks.sequenceEditor(*app, 1010), 0);
  ASSERT_TRUE(newImage(8, 6));
  const int first = app->pages.currentSlot();
  ASSERT_TRUE(runPlugIn(*app, *editor, PluginKind::Video));
  EXPECT_NE(app->pages.currentSlot(), first);
  const Sequence* s = currentSequence(*app);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count(), 10);
  EXPECT_EQ(s->frames[0].delayMs, 100);
}

// With 124 video entries, the valid ids run from 0 to 123. "123" must be read as a whole number,
// not by its first digit. In the second set, 124 is one past the end and "x" is not a number, so
// no editor is found.
TEST_F(PluginsTest, EditorIdIsReadWhole) {
  app->plugins.lists[1].resize(124);
  app->plugins.extensions = {QStringLiteral("0-1010-1"), QStringLiteral("1-1010-123")};
  EXPECT_EQ(editorPlugIn(*app, 1010), 123);
  app->plugins.extensions = {QStringLiteral("1-1011-124"), QStringLiteral("1-1011-x")};
  EXPECT_EQ(editorPlugIn(*app, 1011), std::nullopt);
}

TEST(PluginUrlTest, OnlyWebAddressesAreLinks) {
  for (const char* url : {"https://example.org/x", "http://example.org"})
    EXPECT_TRUE(linkableUrl(QString::fromLatin1(url))) << url;
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "example.org",
                          "ftp://example.org", "https://"})
    EXPECT_FALSE(linkableUrl(QString::fromLatin1(url))) << url;
}

}  // namespace
}  // namespace q24
