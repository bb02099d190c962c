/*
 * GoogleTest cases for the sequence panel inside the main window fixture. Each makes a 64 x 48
 * page, creates a sequence, and drives the panel by clicking named buttons, sending mouse and
 * context menu events to the strip's viewport and setting spin boxes. It then checks the Sequence
 * model, the page image at pixel (10, 10), tab and title text, and pixels grabbed from the strip.
 * Every action is followed by settle(), so queued work finishes before the checks. Modal dialogs
 * are answered or inspected through callbacks set up before the click that opens them.
 */
#include "gui/sequences/TVAStream.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "gui/pages/PaintView.h"
#include "gui/pages/TPaintForm.h"
#include "gui/sequences/FrameStrip.h"
#include "gui/sequences/TVAPlayer.h"
#include "gui/testing/GuiTestSupport.h"
#include "gui/testing/NamedChild.h"
#include "core/testing/PluginFolder.h"

namespace q24 {
namespace {

using testing::acceptNextModal;
using testing::child;
using testing::rejectNextModal;
using testing::settle;
using testing::whenModalShown;

const QColor kGreen(0, 200, 0);
const QColor kBlue(0, 0, 220);
const QColor kYellow(230, 230, 0);

// A 64 x 48 page, painted green, with a sequence made by "Create V/A sequence".
class SequencePanelTest : public ::testing::Test, public testing::MainWindowFixture {
 protected:
  SequencePanelTest() { newImage(64, 48); }

  void create() {
    // The page is painted before creating, so the first frame is green.
    paint(kGreen);
    app.settingsClick(91);
    settle();
    // An ASSERT in a helper returns only from the helper, so callers keep running after a failure
    // here.
    ASSERT_NE(panel(), nullptr);
  }
  PageRecord& page() { return *app.pages.current(); }
  // page() and sequence() dereference directly, so they need a current page with a sequence.
  Sequence& sequence() { return *page().sequence; }
  TPaintForm* form() { return window.pageForm(app.pages.currentSlot()); }
  TVAStream* panel() { return form()->sequencePanel(); }
  FrameStrip* strip() { return panel()->strip(); }
  template <class W>
  W* find(const char* name) {
    return child<W>(panel(), QLatin1String(name));
  }
  void press(const char* button) {
    find<QToolButton>(button)->click();
    settle();
  }
  int spin(const char* name) { return find<QSpinBox>(name)->value(); }
  QString frameLabel() { return find<QLabel>("VA_lab1")->text(); }
  QString tabText() { return window.paintBook()->tabText(0); }

  void paint(const QColor& c) {
    // fill takes blue, green, red, the order the bytes are stored in; imageColor reads them back
    // the same way.
    page().image.fill(std::uint8_t(c.blue()), std::uint8_t(c.green()), std::uint8_t(c.red()));
  }
  QColor imageColor() {
    const std::uint8_t* px = page().image.view().pixel(10, 10);
    return QColor(px[2], px[1], px[0]);
  }
  // The image plane painted `c`, then "Append from IMA".
  void appendFrame(const QColor& c) {
    paint(c);
    press("VA_append");
  }

  QImage stripShot() { return strip()->viewport()->grab().toImage(); }
  static QColor at(const QImage& shot, QPoint p) {
    const qreal dpr = shot.devicePixelRatio();
    // The grab may have a device pixel ratio: at ratio 2 the point (10, 10) is read at (20, 20).
    return shot.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
  }
  QColor thumbnailColor(int index) {
    return at(stripShot(), strip()->thumbnailBox(index).center());
  }
  // The pixel in the middle of the left side of the selection frame's band.
  QColor selectionBand(int index) {
    const QRect box = strip()->thumbnailBox(index);
    // box.left() - 2 lies inside the 3-pixel band that runs from box.left() - 3 to box.left() - 1.
    return at(stripShot(), QPoint(box.left() - 2, box.center().y()));
  }

  void mouseOnFrame(int index, bool twice) {
    QWidget* viewport = strip()->viewport();
    const QPoint p = strip()->thumbnailBox(index).center();
    // A double click is sent as press, release, double click, release. Only releases report no
    // buttons held.
    QList<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (twice) types << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    for (QEvent::Type type : types) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(type, p, viewport->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
    settle();
  }
};

TEST_F(SequencePanelTest, CreatingShowsThePanelUnderTheViewWithTheFirstFrame) {
  create();
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_GT(panel()->y(), form()->view()->geometry().bottom());
  EXPECT_EQ(page().fileName, "VA_untitled1.gif");
  EXPECT_EQ(tabText(), "frame-0");
  EXPECT_EQ(form()->windowTitle(), "frame-0");
  EXPECT_EQ(frameLabel(), "0");
  // 100 hundredths is the field's value, not a frame's.
  EXPECT_EQ(spin("VA_delay"), 100) << "the field's own value, for the frames appended next";

  EXPECT_EQ(strip()->frameAt(strip()->thumbnailBox(0).center()), 0);
  // One frame only: the second cell's centre hits nothing.
  EXPECT_EQ(strip()->frameAt(strip()->thumbnailBox(1).center()), -1);
  EXPECT_EQ(thumbnailColor(0), kGreen);
  EXPECT_EQ(selectionBand(0), QColor(255, 0, 0));
  EXPECT_EQ(strip()->thumbnailsKept(), 1);

  struct Control {
    const char* name;
    const char* hint;
  };
  const Control controls[] = {
      {"VA_backward", "Backward to IMA"},
      {"VA_forward", "Forward to IMA"},
      {"VA_up", "Get into IMA"},
      {"VA_down", "Replace from IMA"},
      {"VA_append", "Append from IMA"},
      {"VA_delete", "Delete current frame"},
      {"VA_invertm", "Invert marked frames"},
      {"VA_pasteR", "Clipboard paste resized"},
      {"VA_pasteP", "Clipboard paste positioned"},
      {"VA_appblank", "Append blank frame"},
      {"VA_appm", "Apply action on marked frames"},
      {"VA_recstrokes", "Step strokes recording/append"},
      {"VA_appstrokes", "Record strokes/append"},
      {"VA_dubstrokes", "Record strokes/overlay"},
      {"VA_delayall", "All frames to current delay"},
      {"VA_player", "Video player"},
      {"VA_save", "Save sequence"},
      {"VA_saveas", "Save sequence as"},
      {"VA_close", "Close sequence"},
      {"VA_transition", "Transition editor N/A"},
      {"VA_morph", "Morph editor N/A"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    QToolButton* b = find<QToolButton>(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->toolTip(), c.hint);
    // No sequenceEditor hook is set here, so only the two "N/A" editor buttons are disabled.
    EXPECT_EQ(b->isEnabled(), !QByteArray(c.hint).endsWith("N/A"));
  }
  const std::tuple<const char*, int, int> spins[] = {{"VA_recspeed", 10, 999},
                                                     {"VA_delay", 0, 999},
                                                     {"VA_mark_start", 0, 9999},
                                                     {"VA_mark_end", 0, 9999}};
  for (auto [name, low, high] : spins) {
    SCOPED_TRACE(name);
    EXPECT_EQ(find<QSpinBox>(name)->minimum(), low);
    EXPECT_EQ(find<QSpinBox>(name)->maximum(), high);
  }
  EXPECT_EQ(spin("VA_recspeed"), 50);
  QStringList labels;
  for (QLabel* l : panel()->findChildren<QLabel*>()) labels << l->text();
  for (const char* text : {"Frame:", "Delay (1/100s):", "Mark frames from: ", "to:"})
    EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;
}

TEST_F(SequencePanelTest, AnEditorButtonIsEnabledWhenAVideoPluginEditsWithItsCode) {
  // Only code 1011 finds a plug-in (id 7), so only the morph button is enabled, with its hintFound
  // text.
  app.hooks.sequenceEditor = [](App&, int code) {
    return code == 1011 ? std::optional<int>(7) : std::nullopt;
  };
  create();
  EXPECT_FALSE(find<QToolButton>("VA_transition")->isEnabled());
  EXPECT_EQ(find<QToolButton>("VA_transition")->toolTip(), "Transition editor N/A");
  EXPECT_TRUE(find<QToolButton>("VA_morph")->isEnabled());
  EXPECT_EQ(find<QToolButton>("VA_morph")->toolTip(), "Morph editor");
}

TEST_F(SequencePanelTest, TransitionButtonRunsTheVideoPlugInThatEditsWithItsCode) {
  testing::PluginFolder plugins(app);
  plugins.installSample(QStringLiteral("fade.QPV"));
  // Plug-ins are discovered before creating, because the panel resolves its editor buttons when it
  // is built.
  plugins.discover();
  create();
  const int first = app.pages.currentSlot();
  QToolButton* transition = find<QToolButton>("VA_transition");
  ASSERT_TRUE(transition->isEnabled());
  EXPECT_FALSE(find<QToolButton>("VA_morph")->isEnabled());
  transition->click();
  settle();
  // The sample fades the image into a new page's ten-frame sequence.
  EXPECT_NE(app.pages.currentSlot(), first);
  ASSERT_NE(page().sequence, nullptr);
  EXPECT_EQ(sequence().count(), 10);
  // The source page keeps its one frame.
  EXPECT_EQ(app.pages.record(first).sequence->count(), 1);
}

TEST_F(SequencePanelTest, FrameButtonsAndClicksChangeTheModelTheImageAndTheStrip) {
  create();
  appendFrame(kBlue);
  ASSERT_EQ(sequence().count(), 2);
  EXPECT_EQ(sequence().current, 1);
  // Appended frames take the field's delay: 100 hundredths is 1000 ms.
  EXPECT_EQ(sequence().frames[1].delayMs, 1000) << "the field's 100 hundredths";
  EXPECT_EQ(frameLabel(), "1");
  EXPECT_EQ(tabText(), "frame-1");
  EXPECT_EQ(spin("VA_delay"), 100);
  EXPECT_EQ(thumbnailColor(0), kGreen);
  EXPECT_EQ(thumbnailColor(1), kBlue);
  EXPECT_EQ(selectionBand(1), QColor(255, 0, 0));
  EXPECT_NE(selectionBand(0), QColor(255, 0, 0));

  press("VA_backward");
  EXPECT_EQ(sequence().current, 0);
  EXPECT_EQ(imageColor(), kGreen);
  // The field follows the current frame, showing the first frame's delay in hundredths.
  EXPECT_EQ(spin("VA_delay"), 10);
  press("VA_backward");
  EXPECT_EQ(sequence().current, 1) << "from the first frame to the last";
  EXPECT_EQ(imageColor(), kBlue);

  // A replaced picture gets a new thumbnail.
  paint(kYellow);
  press("VA_down");
  EXPECT_EQ(thumbnailColor(1), kYellow);

  // A click selects without touching the image; a double click loads it.
  mouseOnFrame(0, false);
  EXPECT_EQ(sequence().current, 0);
  EXPECT_EQ(frameLabel(), "0");
  EXPECT_EQ(tabText(), "frame-0");
  EXPECT_EQ(imageColor(), kYellow);
  mouseOnFrame(0, true);
  EXPECT_EQ(imageColor(), kGreen);

  // Frame 0 is current after the double click, so deleting it leaves the yellow frame.
  press("VA_delete");
  ASSERT_EQ(sequence().count(), 1);
  EXPECT_EQ(thumbnailColor(0), kYellow);
  EXPECT_EQ(strip()->frameAt(strip()->thumbnailBox(1).center()), -1);
}

TEST_F(SequencePanelTest, StripMakesThumbnailsOnlyForFramesInViewAndFollowsTheCurrentOne) {
  create();
  // Appended without a paint in between: only the frames in view are drawn.
  for (int i = 0; i < 29; ++i) sequenceCommand(app, kSeqAppendFromImage);
  settle();
  ASSERT_EQ(sequence().count(), 30);
  // The grab forces a paint, which makes the thumbnails in view and trims none below the limit.
  stripShot();
  // The 2 extra cells allow cells partly in view at both ends.
  const int inView = strip()->viewport()->width() / FrameStrip::kCell + 2;
  EXPECT_LE(strip()->thumbnailsKept(), inView);
  // The current frame moved to 29, so the strip scrolled right.
  EXPECT_GT(strip()->horizontalScrollBar()->value(), 0);
  const QRect last = strip()->thumbnailBox(29);
  EXPECT_TRUE(strip()->viewport()->rect().contains(last)) << "the new last frame is in view";
  EXPECT_EQ(strip()->frameAt(last.center()), 29);

  mouseOnFrame(29, false);
  press("VA_forward");
  EXPECT_EQ(sequence().current, 0) << "from the last frame to the first";
  // Wrapping to frame 0 scrolls back to the start.
  EXPECT_EQ(strip()->horizontalScrollBar()->value(), 0);
}

TEST_F(SequencePanelTest, FieldsShowWhatTheCoreKeeps) {
  create();
  appendFrame(kBlue);
  appendFrame(kYellow);

  struct MarkCase {
    const char* spin;
    int typed;
    int start;
    int end;
  };
  // With three frames: end 50 is clamped to the last frame 2, start 9999 to 2, start 1 is kept,
  // and end 0 is raised to the start 1.
  const MarkCase marks[] = {
      {"VA_mark_end", 50, 0, 2},  // within the frames
      {"VA_mark_start", 9999, 2, 2},
      {"VA_mark_start", 1, 1, 2},
      {"VA_mark_end", 0, 1, 1},  // raised to the start
  };
  for (const MarkCase& m : marks) {
    SCOPED_TRACE(std::string(m.spin) + " " + std::to_string(m.typed));
    // setValue emits valueChanged even though keyboard tracking is off; that setting only affects
    // typing.
    find<QSpinBox>(m.spin)->setValue(m.typed);
    settle();
    EXPECT_EQ(sequence().markStart, m.start);
    EXPECT_EQ(sequence().markEnd, m.end);
    EXPECT_EQ(spin("VA_mark_start"), m.start);
    EXPECT_EQ(spin("VA_mark_end"), m.end);
  }

  mouseOnFrame(0, false);
  find<QSpinBox>("VA_delay")->setValue(25);
  // Only the selected frame changes: 25 hundredths is 250 ms.
  EXPECT_EQ(sequence().frames[0].delayMs, 250);
  EXPECT_EQ(sequence().frames[1].delayMs, 1000);
  QString asked;
  // The "All" button asks first; the answer given is OK.
  acceptNextModal(&asked);
  press("VA_delayall");
  EXPECT_EQ(asked, "Set equal delay vaule for all frames?");
  for (const SequenceFrame& f : sequence().frames) EXPECT_EQ(f.delayMs, 250);

  find<QSpinBox>("VA_recspeed")->setValue(120);
  EXPECT_EQ(sequence().recordSpeed, 120);

  // The recording buttons may all be down; the core may release one itself.
  for (const char* name : {"VA_recstrokes", "VA_appstrokes", "VA_dubstrokes"}) press(name);
  EXPECT_TRUE(sequence().stepRecording && sequence().appendRecording &&
              sequence().overlayRecording);
  // This calls the core directly, and the panel shows the released button.
  setRecordingButton(app, 2, false);
  EXPECT_TRUE(find<QToolButton>("VA_appstrokes")->isChecked());
  EXPECT_FALSE(find<QToolButton>("VA_dubstrokes")->isChecked());
  // Pressing a down button releases it in the core and on screen.
  press("VA_recstrokes");
  EXPECT_FALSE(sequence().stepRecording);
  EXPECT_FALSE(find<QToolButton>("VA_recstrokes")->isChecked());
}

TEST_F(SequencePanelTest, PopupSelectsTheFrameUnderThePointerAndRunsItsItem) {
  create();
  appendFrame(kBlue);

  const std::pair<const char*, int> items[] = {
      {"Get into IMA", 2},
      {"Replace from IMA", 3},
      {"Append from IMA", 4},
      {"Delete current fame", 5},
      {"Insert before", 6},
      {"Insert after", 7},
      {"Copy marked frames before", 8},
      {"Copy marked frames after", 9},
      {"Invert marked frames and copy before", 10},
      {"Invert marked frames and copy after", 11},
      {"Invert marked frames", 12},
      {"Clipboard paste resized", 13},
      {"Clipboard paste positioned", 14},
      {"Append blank", 15},
      {"Mark start frame", 16},
      {"Mark end frame", 17},
      {"Delete marked frames", 18},
  };
  QMenu* menu = panel()->popup();
  auto item = [&](int tag) {
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->data().toInt() == tag) return a;
    return static_cast<QAction*>(nullptr);
  };
  EXPECT_EQ(menu->objectName(), "VA_Pop1");
  QList<QAction*> actions;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) actions << a;
  // Separators are skipped, so this compares only the 17 command items, in menu order.
  ASSERT_EQ(actions.size(), std::ssize(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    EXPECT_EQ(actions[qsizetype(i)]->text(), items[i].first);
    EXPECT_EQ(actions[qsizetype(i)]->data().toInt(), items[i].second);
  }

  const QPoint p = strip()->thumbnailBox(0).center();
  // The event goes to the viewport, where the strip reads positions in viewport coordinates.
  QContextMenuEvent event(QContextMenuEvent::Mouse, p, strip()->viewport()->mapToGlobal(p));
  QApplication::sendEvent(strip()->viewport(), &event);
  settle();
  // Frame 1 was current; the menu selected frame 0.
  EXPECT_EQ(sequence().current, 0);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();

  // A blank frame is filled with the background colour, which the thumbnail check below reads.
  app.colors.background = ColorRecord::fromRgb(200, 100, 50);
  item(kSeqAppendBlank)->trigger();
  settle();
  ASSERT_EQ(sequence().count(), 3);
  EXPECT_EQ(sequence().current, 2);
  EXPECT_EQ(thumbnailColor(2), QColor(200, 100, 50));
  item(kSeqMarkEnd)->trigger();
  settle();
  // "Mark end frame" marks the current frame, 2, and the field shows it.
  EXPECT_EQ(spin("VA_mark_end"), 2);
}

TEST_F(SequencePanelTest, PlayerShowsChosenFramesAndPlaysThemInTurn) {
  create();
  appendFrame(kBlue);
  appendFrame(kYellow);
  // A 0 ms delay is raised to the 20 ms minimum, so playing advances quickly.
  for (SequenceFrame& f : sequence().frames) f.delayMs = 0;  // shown for the shortest time

  QString title;
  QSize client;
  QSize display;
  int trackMax = -1;
  std::vector<std::pair<int, QColor>> shown;  // frame, colour in the display
  QString label;
  bool advanced = false;
  bool trackFollowed = false;
  bool playingAfterClose = true;
  // exec blocks the press, so the player is inspected from this callback; any other modal is
  // closed.
  whenModalShown([&](QWidget* modal) {
    auto* player = qobject_cast<TVAPlayer*>(modal);
    if (!player) {
      modal->close();
      return;
    }
    title = player->windowTitle();
    client = player->size();
    display = player->displaySize();
    auto* track = child<QSlider>(player, QStringLiteral("VA_track"));
    auto* screen = child<QWidget>(player, QStringLiteral("VA_display"));
    trackMax = track->maximum();
    auto centre = [&] {
      const QImage shot = screen->grab().toImage();
      return at(shot, screen->rect().center());
    };
    shown.emplace_back(player->shownFrame(), centre());
    // A slider move goes through valueChanged to showFrame(2).
    track->setValue(2);
    shown.emplace_back(player->shownFrame(), centre());
    label = child<QLabel>(player, QStringLiteral("VA_lab"))->text();
    child<QToolButton>(player, QStringLiteral("VA_begin"))->click();
    shown.emplace_back(player->shownFrame(), centre());

    // Clicking toggles the play button, which starts the timer.
    child<QToolButton>(player, QStringLiteral("VA_play"))->click();
    QElapsedTimer clock;
    clock.start();
    while (player->shownFrame() == 0 && clock.elapsed() < 3000) QApplication::processEvents();
    // The loop gives the timer up to 3000 ms to show another frame.
    advanced = player->shownFrame() != 0;
    trackFollowed = track->value() == player->shownFrame();
    // Rejecting hides the dialog, and hideEvent stops playing.
    player->reject();
    playingAfterClose = player->playing();
  });
  press("VA_player");

  EXPECT_EQ(title, "Video sequence player");
  // 64 x 48 is below both minimums, so the display is 300 x 100; the dialog adds 2 * 4 pixels of
  // border in each direction.
  EXPECT_EQ(display, QSize(300, 100)) << "a 64 x 48 frame within the smallest display";
  EXPECT_EQ(client.width(), 308);
  EXPECT_GT(client.height(), 108);
  EXPECT_EQ(trackMax, 2);
  using Shown = std::pair<int, QColor>;
  EXPECT_EQ(shown, (std::vector<Shown>{{0, kGreen}, {2, kYellow}, {0, kGreen}}));
  EXPECT_EQ(label, "Current frame: 2");
  EXPECT_TRUE(advanced);
  EXPECT_TRUE(trackFollowed);
  EXPECT_FALSE(playingAfterClose);
}

TEST_F(SequencePanelTest, ClosingTheSequenceAfterConfirmationRemovesThePanel) {
  create();
  // The first confirmation is refused, and the sequence stays.
  rejectNextModal();
  press("VA_close");
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(page().hasSequence);

  QString asked;
  acceptNextModal(&asked);
  press("VA_close");
  EXPECT_TRUE(asked.startsWith("Press OK to close current video/animation sequence."));
  EXPECT_FALSE(page().hasSequence);
  EXPECT_EQ(form()->findChild<TVAStream*>(), nullptr);
  EXPECT_EQ(tabText(), "VA_untitled1.gif");
  // Closing the sequence leaves the page and its image, and the tab shows the file name again.
  EXPECT_EQ(imageColor(), kGreen) << "the page keeps its image";

  // The menu command makes a new one on the same page.
  app.settingsClick(91);
  settle();
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(sequence().count(), 1);
}

}  // namespace
}  // namespace q24
