/*
 * Builds the sequence panel of one page: the frame strip, a row of frame command buttons, a row of
 * recording buttons and numeric fields, a right column of player, save, editor and close buttons,
 * and a context menu. Every control goes through onPage, which makes the panel's page current and
 * then calls a core/sequences function with a command tag or value. refresh() reads the page's
 * Sequence back into the strip, label, spin boxes and recording buttons with their signals
 * blocked. Once detach() sets slot_ to -1, sequence() is null and onPage does nothing.
 */
#include "gui/sequences/TVAStream.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "core/app/App.h"
#include "core/plugins/Plugins.h"
#include "core/sequences/Sequence.h"
#include "core/sequences/SequenceCommands.h"
#include "gui/app/ToolIcons.h"
#include "gui/sequences/FrameStrip.h"
#include "gui/sequences/TVAPlayer.h"

namespace q24 {
namespace {

// name becomes the object name, caption the text and hint the tooltip source. tag is a command tag
// for the frame buttons, and the button number for the recording buttons.
struct FrameButton {
  const char* name;
  const char* caption;
  const char* hint;
  int tag;
};
constexpr FrameButton kFrameButtons[] = {
    {"VA_backward", "<", "Backward to IMA|", kSeqBackward},
    {"VA_forward", ">", "Forward to IMA|", kSeqForward},
    {"VA_up", "Get", "Get into IMA|", kSeqGetIntoImage},
    {"VA_down", "Replace", "Replace from IMA|", kSeqReplaceFromImage},
    {"VA_append", "Append", "Append from IMA|", kSeqAppendFromImage},
    {"VA_delete", "Delete", "Delete current frame|", kSeqDeleteCurrent},
    {"VA_invertm", "Invert", "Invert marked frames|", kSeqInvertMarked},
    {"VA_pasteR", "Paste R", "Clipboard paste resized|", kSeqPasteResized},
    {"VA_pasteP", "Paste P", "Clipboard paste positioned|", kSeqPastePositioned},
    {"VA_appblank", "Blank", "Append blank frame|", kSeqAppendBlank},
    {"VA_appm", "Apply", "Apply action on marked frames|", kSeqApplyOnMarked},
};

// In the order of the recording button numbers of setRecordingButton.
constexpr FrameButton kRecordingButtons[] = {
    {"VA_recstrokes", "Step", "Step strokes recording/append", 0},
    {"VA_appstrokes", "Rec", "Record strokes/append", 1},
    {"VA_dubstrokes", "Dub", "Record strokes/overlay", 2},
};

// Marks separator entries in kPopupItems, so it must differ from every command tag used there.
constexpr int kSeparator = -1;
struct PopupItem {
  const char* caption;
  int tag;
};
constexpr PopupItem kPopupItems[] = {
    {"Get into IMA", kSeqGetIntoImage},
    {"Replace from IMA", kSeqReplaceFromImage},
    {"Append from IMA", kSeqAppendFromImage},
    {"Delete current fame", kSeqDeleteCurrent},
    {nullptr, kSeparator},
    {"Insert before", kSeqInsertBefore},
    {"Insert after", kSeqInsertAfter},
    {nullptr, kSeparator},
    {"Copy marked frames before", kSeqCopyMarkedBefore},
    {"Copy marked frames after", kSeqCopyMarkedAfter},
    {"Invert marked frames and copy before", kSeqCopyInvertedBefore},
    {"Invert marked frames and copy after", kSeqCopyInvertedAfter},
    {"Invert marked frames", kSeqInvertMarked},
    {nullptr, kSeparator},
    {"Clipboard paste resized", kSeqPasteResized},
    {"Clipboard paste positioned", kSeqPastePositioned},
    {nullptr, kSeparator},
    {"Append blank", kSeqAppendBlank},
    {nullptr, kSeparator},
    {"Mark start frame", kSeqMarkStart},
    {"Mark end frame", kSeqMarkEnd},
    {"Delete marked frames", kSeqDeleteMarked},
};

// The editor buttons: enabled only when a video plug-in edits with the code.
struct EditorButton {
  // code is passed to hooks.sequenceEditor to find a plug-in. hintMissing is shown when none is
  // found, hintFound when one is.
  const char* name;
  const char* caption;
  int code;
  const char* hintMissing;
  const char* hintFound;
};
constexpr EditorButton kEditorButtons[] = {
    {"VA_transition", "Transition", 1010, "Transition editor N/A|", "Transition editor|"},
    {"VA_morph", "Morph", 1011, "Morph editor N/A|", "Morph editor|"},
};

// A hint is "short|long"; tooltips show the short part.
QString shortHint(const char* hint) {
  // Section 0 is the text before the first '|'; a hint with no bar, such as "Save sequence", is
  // returned whole.
  return QString::fromLatin1(hint).section(QLatin1Char('|'), 0, 0);
}

QToolButton* makeButton(const char* name, const char* caption, const char* hint, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromLatin1(caption));
  b->setToolTip(shortHint(hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QSpinBox* makeSpin(const char* name, int low, int high, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(low, high);
  // A typed number counts once it is complete (Enter or leaving the field),
  // so the marks are not clamped against half of it.
  spin->setKeyboardTracking(false);
  return spin;
}

}  // namespace

TVAStream::TVAStream(App& app, int slot, QWidget* parent)
    : QWidget(parent), app_(app), slot_(slot) {
  setObjectName(QStringLiteral("VAStream"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  // The strip asks for the sequence at each paint, so after detach it draws nothing.
  strip_ = new FrameStrip([this] { return sequence(); }, this);
  // A click only selects.
  connect(strip_, &FrameStrip::frameClicked, this,
          [this](int index) { onPage([&] { selectFrame(app_, index); }); });
  connect(strip_, &FrameStrip::frameDoubleClicked, this, [this](int index) {
    // Selecting first matters: the command works on the current frame.
    onPage([&] {
      selectFrame(app_, index);
      sequenceCommand(app_, kSeqGetIntoImage);
    });
  });
  connect(strip_, &FrameStrip::menuRequested, this, &TVAStream::showPopup);
  buildPopup();

  auto* left = new QVBoxLayout;
  left->setSpacing(3);
  left->addWidget(strip_);
  left->addWidget(buildFrameButtons());
  left->addWidget(buildFieldRow());

  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(4, 3, 4, 3);
  root->setSpacing(6);
  root->addLayout(left, 1);
  root->addWidget(buildRightColumn());
  // refresh runs last, because it needs every widget built above.
  refresh();
}

const Sequence* TVAStream::sequence() const {
  if (slot_ < 0) return nullptr;
  // This is null when the page has no sequence.
  return app_.pages.record(slot_).sequence.get();
}

template <class Work>
void TVAStream::onPage(Work work) {
  // A page with no sequence any more also makes every control do nothing.
  if (slot_ < 0 || !sequence()) return;
  // The commands work on the current page: make it this one.
  app_.pageWindowActivated(slot_);
  // work runs before onPage returns, so the callers' lambdas can capture by reference.
  work();
}

QWidget* TVAStream::buildFrameButtons() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (const FrameButton& f : kFrameButtons) {
    QToolButton* b = makeButton(f.name, f.caption, f.hint, row);
    const int tag = f.tag;
    connect(b, &QToolButton::clicked, this,
            [this, tag] { onPage([&] { sequenceCommand(app_, tag); }); });
    layout->addWidget(b);
  }
  layout->addStretch(1);
  layout->addSpacing(8);
  layout->addWidget(new QLabel(QStringLiteral("Frame:"), row));
  frameIndex_ = new QLabel(QString(), row);
  frameIndex_->setObjectName(QStringLiteral("VA_lab1"));
  frameIndex_->setMinimumWidth(
      frameIndex_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  layout->addWidget(frameIndex_);
  return row;
}

QWidget* TVAStream::buildFieldRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (const FrameButton& r : kRecordingButtons) {
    QToolButton* b = makeButton(r.name, r.caption, r.hint, row);
    b->setCheckable(true);
    const int button = r.tag;
    // clicked, not toggled: refresh() sets the state the core keeps.
    connect(b, &QToolButton::clicked, this, [this, button](bool down) {
      onPage([&] { setRecordingButton(app_, button, down); });
      refresh();
    });
    // The button numbers 0 to 2 index recording_, in the order refresh fills it.
    recording_[std::size_t(button)] = b;
    layout->addWidget(b);
  }
  recordSpeed_ = makeSpin("VA_recspeed", kMinRecordSpeed, kMaxRecordSpeed, row);
  recordSpeed_->setToolTip(QStringLiteral("Stroke steps between two recorded frames"));
  connect(recordSpeed_, &QSpinBox::valueChanged, this,
          [this](int steps) { onPage([&] { setRecordSpeed(app_, steps); }); });
  layout->addWidget(recordSpeed_);
  layout->addSpacing(10);

  layout->addWidget(new QLabel(QStringLiteral("Delay (1/100s):"), row));
  delay_ = makeSpin("VA_delay", 0, kMaxDelayField, row);
  connect(delay_, &QSpinBox::valueChanged, this,
          [this](int hundredths) { onPage([&] { setFrameDelay(app_, hundredths); }); });
  layout->addWidget(delay_);
  QToolButton* all = makeButton("VA_delayall", "All", "All frames to current delay|", row);
  connect(all, &QToolButton::clicked, this, [this] { onPage([&] { setAllFrameDelays(app_); }); });
  layout->addWidget(all);
  layout->addSpacing(10);

  layout->addWidget(new QLabel(QStringLiteral("Mark frames from: "), row));
  markStart_ = makeSpin("VA_mark_start", 0, kMaxFrameMark, row);
  layout->addWidget(markStart_);
  layout->addWidget(new QLabel(QStringLiteral("to:"), row));
  markEnd_ = makeSpin("VA_mark_end", 0, kMaxFrameMark, row);
  layout->addWidget(markEnd_);
  for (QSpinBox* mark : {markStart_, markEnd_})
    connect(mark, &QSpinBox::valueChanged, this, [this] {
      // Both values are sent together, so the core can clamp the pair. The tests expect an end
      // typed below the start to be raised to it.
      onPage([&] { setFrameMarks(app_, markStart_->value(), markEnd_->value()); });
    });
  layout->addStretch(1);
  return row;
}

QWidget* TVAStream::buildRightColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  auto add = [&](QToolButton* b) {
    // The column's buttons stretch to a common width.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(b);
    return b;
  };

  QToolButton* player = add(makeButton("VA_player", "Player", "Video player|", column));
  connect(player, &QToolButton::clicked, this, &TVAStream::openPlayer);
  QToolButton* save = add(makeButton("VA_save", "Save", "Save sequence", column));
  QToolButton* saveAs = add(makeButton("VA_saveas", "Save as", "Save sequence as|", column));
  for (auto [button, icon, as] :
       {std::tuple(save, "save", false), std::tuple(saveAs, "saveas", true)}) {
    button->setIcon(toolButtonIcon(QString::fromLatin1(icon), style()));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const bool saveAsChosen = as;
    connect(button, &QToolButton::clicked, this,
            [this, saveAsChosen] { onPage([&] { saveSequence(app_, saveAsChosen); }); });
  }
  layout->addStretch(1);

  for (const EditorButton& e : kEditorButtons) {
    const std::optional<int> plugin =
        app_.hooks.sequenceEditor ? app_.hooks.sequenceEditor(app_, e.code) : std::nullopt;
    QToolButton* b =
        add(makeButton(e.name, e.caption, plugin ? e.hintFound : e.hintMissing, column));
    b->setEnabled(plugin.has_value());
    // A disabled button gets no handler.
    if (!plugin) continue;
    // The "tag" property keeps the id the hook returned.
    b->setProperty("tag", *plugin);
    connect(b, &QToolButton::clicked, this, [this, id = *plugin] {
      onPage([&] {
        runPlugIn(app_, id, PluginKind::Video);
        app_.publishCommandStates();
      });
    });
  }
  QToolButton* close = add(makeButton("VA_close", "Close", "Close sequence|", column));
  connect(close, &QToolButton::clicked, this,
          [this] { onPage([&] { closeSequenceAsked(app_); }); });
  return column;
}

void TVAStream::buildPopup() {
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("VA_Pop1"));
  for (const PopupItem& item : kPopupItems) {
    if (item.tag == kSeparator) {
      popup_->addSeparator();
      continue;
    }
    QAction* action = popup_->addAction(QString::fromLatin1(item.caption));
    // The item's data holds its command tag.
    action->setData(item.tag);
    const int tag = item.tag;
    connect(action, &QAction::triggered, this,
            [this, tag] { onPage([&] { sequenceCommand(app_, tag); }); });
  }
}

void TVAStream::showPopup(int index, QPoint globalPos) {
  // The frame under the pointer is selected first, so the chosen item acts on it. Between frames
  // the current frame stays.
  if (index >= 0) onPage([&] { selectFrame(app_, index); });
  popup_->popup(globalPos);
}

void TVAStream::openPlayer() {
  const Sequence* s = sequence();
  // A null or empty sequence opens no player.
  if (!s || s->empty()) return;
  TVAPlayer player(*s, this);
  // The player keeps a reference to the sequence, so it runs modally here while the sequence stays
  // in place.
  player.exec();
}

void TVAStream::refresh() {
  const Sequence* s = sequence();
  // With no sequence the widgets keep what they last showed.
  if (!s) return;
  strip_->refresh();
  frameIndex_->setText(s->current >= 0 ? QString::number(s->current) : QString());
  const std::pair<QSpinBox*, int> fields[] = {
      {delay_, s->delayField},
      {markStart_, s->markStart},
      {markEnd_, s->markEnd},
      {recordSpeed_, s->recordSpeed},
  };
  for (auto [spin, value] : fields) {
    // Blocking stops setValue from sending the value back to the core as an edit.
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
  }
  // Same order as kRecordingButtons and recording_.
  const bool down[] = {s->stepRecording, s->appendRecording, s->overlayRecording};
  for (std::size_t i = 0; i < recording_.size(); ++i) recording_[i]->setChecked(down[i]);
}

}  // namespace q24
