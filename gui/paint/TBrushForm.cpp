/*
 * Builds the brush settings tool window: four tabs of spin boxes, sliders, check boxes, combos and
 * choice buttons, each tied to a BrushControl of the BrushPair the form targets. Every widget
 * factory appends a Binding and connects the widget's change signal to changed() through that
 * binding's index. changed() writes the value with setBrushControl and then calls refresh(), which
 * rereads every other binding through controlState. That way ranges, enabled states and dependent
 * values follow the brush. loading_ stops the signals that refresh itself raises from writing
 * back. setTarget switches the form to another pair and reloads it.
 */
#include "gui/paint/TBrushForm.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/paint/brush/BrushFiles.h"
#include "kernels/numerics/Rounding.h"

namespace q24 {
namespace {

const QString kCaption = QStringLiteral("Brush specifications...");

// The preview of the brush shape: a filled circle or square.
class ShapePreview : public QWidget {
 public:
  // Holds a pointer to the form's pair_ and not the pair itself, so after setTarget the preview
  // paints the new pair with no further update.
  ShapePreview(const BrushPair* const* pair, QWidget* parent) : QWidget(parent), pair_(pair) {
    setObjectName(QStringLiteral("BrushShp"));
    setFixedSize(36, 36);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.setPen(Qt::NoPen);
    // A 4-pixel inset inside the fixed 36 x 36 widget leaves a 28 x 28 circle or square.
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    if ((*pair_)->record.roundShape)
      painter.drawEllipse(box);
    else
      painter.drawRect(box);
  }

 private:
  const BrushPair* const* pair_;
};

struct KindName {
  const char* caption;
  const char* hint;
};
// Indexed by kind minus 1, where brush kinds are numbered from 1.
constexpr KindName kKinds[] = {
    {"Soft", "Soft brush with falloff rings"},
    {"Hard", "Hard brush"},
    {"Spray", "Spray of points"},
    {"Strokes", "Random strokes through the centre"},
    {"Bristles", "Bristles chosen at stroke start"},
    {"Comb", "Comb of bristles"},
    {"Chords", "Random chords of the dab circle"},
};

// A combo's index is the value stored, so "No fading" is 0.
const QStringList kFadings = {QStringLiteral("No fading"), QStringLiteral("Fade out"),
                              QStringLiteral("Fade in"), QStringLiteral("Fade out and back"),
                              QStringLiteral("Fade in and back")};
const QStringList kScratches = {
    QStringLiteral("No scratches"),     QStringLiteral("Long lines mesh"),
    QStringLiteral("Short lines mesh"), QStringLiteral("Machine gun"),
    QStringLiteral("Regular grid"),     QStringLiteral("Squares mesh ")};

QLabel* caption(const QString& text, QWidget* parent) {
  return new QLabel(text, parent);
}

// One row of a grid: caption, then the widgets.
void addRow(QGridLayout* grid, const QString& text, std::initializer_list<QWidget*> widgets) {
  // New rows go below the last one used in the grid.
  const int row = grid->rowCount();
  int column = 0;
  // With no caption, column 0 stays empty, so the widgets still line up from column 1.
  if (!text.isEmpty()) grid->addWidget(new QLabel(text), row, column);
  ++column;
  for (QWidget* w : widgets) grid->addWidget(w, row, column++);
}

}  // namespace

TBrushForm::TBrushForm(App& app, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), app_(app), pair_(&app.brush.current) {
  setObjectName(QStringLiteral("BrushForm"));
  setWindowTitle(kCaption);

  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("BrushPages"));
  pages->addTab(buildBrushPage(), QStringLiteral("Brush"));
  pages->addTab(buildVaryPage(), QStringLiteral("Vary && Fade"));
  pages->addTab(buildEffectsPage(), QStringLiteral("Brush Effects"));
  pages->addTab(buildFilesPage(), QStringLiteral("Load && Save"));

  auto* reset = new QPushButton(QStringLiteral("Reset"), this);
  reset->setObjectName(QStringLiteral("BrushDef"));
  reset->setToolTip(QStringLiteral("reset settings to default"));
  connect(reset, &QPushButton::clicked, this, [this] {
    // After a reset, every binding is reread, because any control may have changed.
    resetBrushFromDialog(*pair_);
    refresh(nullptr);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(reset);
  layout->addLayout(bottom);
  // Runs after all four pages are built, so every binding receives its first value.
  refresh(nullptr);
}

void TBrushForm::setTarget(BrushPair& pair, int cell) {
  pair_ = &pair;
  cell_ = cell;
  // Example: cell 3 gives the title "Brush specifications... cell# 3", and a negative cell keeps
  // the plain caption.
  setWindowTitle(cell < 0 ? kCaption
                          : kCaption + QStringLiteral(" cell# ") + QString::number(cell));
  reload();
}

void TBrushForm::showForm() {
  // Reloads before showing, so a form that was hidden shows the brush and the file list as they
  // are now.
  reload();
  show();
  raise();
  activateWindow();
}

void TBrushForm::reload() {
  refresh(nullptr);
  fillFileList();
}

QWidget* TBrushForm::buildBrushPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  // The edit range is left to controlState here, so that range is reapplied on each refresh.
  addRow(grid, QStringLiteral("Pen size"), {pair("SizeEdit", "TrackSize", BrushControl::PenSize)});
  addRow(grid, QStringLiteral("Capacity %"),
         {pair("QpctEdit", "TrackQpct", BrushControl::Capacity)});
  layout->addLayout(grid);

  auto* shapeBox = new QGroupBox(QStringLiteral("Shape"), page);
  auto* shapeRow = new QHBoxLayout(shapeBox);
  auto* shapes = new QButtonGroup(shapeBox);
  for (QAbstractButton* b :
       {choice("BrushShape1", QStringLiteral("circle"), BrushControl::RoundShape, 1),
        choice("BrushShape2", QStringLiteral("square"), BrushControl::RoundShape, 0)}) {
    shapes->addButton(b);
    shapeRow->addWidget(b);
  }
  // Given &pair_, so the preview keeps following the form's target.
  shapePreview_ = new ShapePreview(&pair_, shapeBox);
  shapeRow->addWidget(shapePreview_);
  shapeRow->addStretch(1);
  layout->addWidget(shapeBox);

  auto* kindRow = new QHBoxLayout;
  auto* kindGroup = new QButtonGroup(page);
  // The buttons are named BrBt_1, BrBt_2 and so on, and each stores its kind number as the value
  // it sets.
  for (int n = 1; n <= kBrushKinds; ++n) {
    const QByteArray name = "BrBt_" + QByteArray::number(n);
    QAbstractButton* button =
        choice(name, QString::fromLatin1(kKinds[n - 1].caption), BrushControl::Kind, n, true);
    button->setToolTip(QString::fromLatin1(kKinds[n - 1].hint));
    kindGroup->addButton(button);
    kindRow->addWidget(button);
  }
  kindRow->addStretch(1);
  layout->addLayout(kindRow);

  brushBook_ = new QStackedWidget(page);
  brushBook_->setObjectName(QStringLiteral("BrushBook"));
  // Page n - 1 shows kind n, which is the index refresh uses through kind - 1.
  for (int n = 1; n <= kBrushKinds; ++n) brushBook_->addWidget(buildKindPage(n));
  auto* bookFrame = new QGroupBox(QStringLiteral("Brush kind"), page);
  auto* bookLayout = new QVBoxLayout(bookFrame);
  bookLayout->addWidget(brushBook_);
  layout->addWidget(bookFrame);
  layout->addStretch(1);
  return page;
}

QWidget* TBrushForm::buildKindPage(int kind) {
  using C = BrushControl;
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("BrushPage%1").arg(kind));
  auto* grid = new QGridLayout(page);
  // Child names carry the kind, e.g. kind 3 gives "Br3_track1".
  const QByteArray p = "Br" + QByteArray::number(kind) + "_";
  const auto name = [&p](const QByteArray& rest) { return p + rest; };
  if (kind == 1) {
    addRow(grid, QStringLiteral("Falloff"),
           {slider(name("track1"), C::K1Falloff, name("lab1"), QStringLiteral("%"))});
    auto* fall = new QWidget(page);
    auto* fallRow = new QHBoxLayout(fall);
    fallRow->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(fall);
    const char* captions[] = {"Linear", "Quadratic", "Trigonometric"};
    for (int i = 0; i < 3; ++i) {
      // The falloff shapes store 0, 1 and 2 in the order Linear, Quadratic, Trigonometric.
      QAbstractButton* b = choice(name("rad" + QByteArray::number(i + 1)),
                                  QString::fromLatin1(captions[i]), C::K1Shape, i);
      group->addButton(b);
      fallRow->addWidget(b);
    }
    addRow(grid, QString(), {fall});
    addRow(grid, QStringLiteral("Waves"), {slider(name("track2"), C::K1Waves)});
  } else if (kind == 2) {
    // The hard brush has nothing to set.
  } else if (kind == 6) {
    addRow(grid, QStringLiteral("Thickness"), {slider(name("track1"), C::K6Thickness)});
    addRow(grid, QStringLiteral("Spacing"), {slider(name("track2"), C::K6Spacing)});
    auto* modes = new QButtonGroup(page);
    QAbstractButton* vary = choice(name("rad1"), QStringLiteral("Vary intensity"), C::K6Mode, 1);
    QAbstractButton* falloff =
        choice(name("rad2"), QStringLiteral("Perform falloff"), C::K6Mode, 2);
    modes->addButton(vary);
    modes->addButton(falloff);
    addRow(grid, QString(), {vary, slider(name("track3"), C::K6Vary)});
    addRow(grid, QString(),
           {falloff, slider(name("track4"), C::K6Falloff, name("lab4"), QStringLiteral("%"))});
  } else {
    // Kinds 3, 4, 5 and 7 share one layout. Their controls are reached from a base control plus 0
    // to 3, which relies on the four controls following each other in BrushControl.
    const int base = kind == 3   ? int(C::K3Thickness)
                     : kind == 4 ? int(C::K4Thickness)
                     : kind == 5 ? int(C::K5Thickness)
                                 : int(C::K7Thickness);
    addRow(grid, QStringLiteral("Thickness"), {slider(name("track1"), C(base))});
    addRow(grid, QStringLiteral("Points number"), {slider(name("track3"), C(base + 1))});
    addRow(grid, QStringLiteral("Vary intensity"), {slider(name("track2"), C(base + 2))});
    addRow(grid, QString(),
           {check(name("chk1"), QStringLiteral("Automatic pts number"), C(base + 3))});
    if (kind == 3) addRow(grid, QStringLiteral("Density"), {slider(name("track4"), C::K3Density)});
  }
  // A stretch row after the last row keeps the rows packed at the top.
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* TBrushForm::buildVaryPage() {
  using C = BrushControl;
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // An explicit range of 0 to 100 for the edit, which controlState then leaves alone.
  addRow(grid, QStringLiteral("Jitter shapes"),
         {pair("JitterEdit", "TrackJitter", C::Jitter, 0, 100)});
  // The edit's range here is 0 to 20 repeats.
  addRow(grid, QStringLiteral("Repeat"), {pair("LoopEdit", "TrackLoop", C::Repeat, 0, 20)});
  addRow(grid, QStringLiteral("SizeVary %"), {pair("SizeVaryEdit", "TrackSizeVary", C::SizeVary)});
  addRow(grid, QStringLiteral("Cap.Vary %"),
         {pair("CapVaryEdit", "TrackCapVary", C::CapacityVary)});
  addRow(grid, QStringLiteral("ColorVary"),
         {pair("ColorVaryEdit", "TrackColorVary", C::ColorVary)});
  addRow(grid, QStringLiteral("Step"), {pair("StepEdit", "TrackStep", C::Step)});
  addRow(grid, QStringLiteral("Size fade"),
         {pair("SFadeEdit", "TrackSFade", C::SizeFadeTarget),
          combo("FH_combo1", C::SizeFading, kFadings)});
  addRow(grid, QStringLiteral("Capacity fade %"),
         {pair("CFadeEdit", "TrackCFade", C::CapacityFadeTarget),
          combo("FH_combo2", C::CapacityFading, kFadings)});
  addRow(grid, QString(), {check("FH_chk1", QStringLiteral("Connected drawing"), C::Connected)});
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* TBrushForm::buildEffectsPage() {
  using C = BrushControl;
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* filters = new QGridLayout;
  addRow(filters, QString(), {check("Br_rand", QStringLiteral("Chalk effect"), C::Chalk)});
  // The check turns the filter on and the spin beside it sets its level.
  addRow(
      filters, QString(),
      {check("Br_invert", QStringLiteral("Invert "), C::Invert), spin("Br_edii", C::InvertLevel)});
  addRow(filters, QString(),
         {check("Br_blur", QStringLiteral("Blur kernel"), C::Blur), spin("Br_edit", C::BlurSize)});
  addRow(
      filters, QString(),
      {check("Br_median", QStringLiteral("Median"), C::Median), spin("Br_edmed", C::MedianSize)});
  addRow(filters, QString(),
         {check("Br_close", QStringLiteral("Close filter"), C::Close),
          spin("Br_edclo", C::CloseSize)});
  filters->setColumnStretch(3, 1);
  layout->addLayout(filters);

  auto* bumpBox = new QGroupBox(QStringLiteral("Bumping"), page);
  auto* bump = new QGridLayout(bumpBox);
  // BumpScale is shown twice: the spin box shows the stored value divided by 4 and the slider
  // shows the raw value. Example: 6 shows as 1.50.
  addRow(bump, QString(),
         {check("Br_bump", QStringLiteral("Bump scale:"), C::Bump), real("Br_edit1", C::BumpScale),
          slider("Br_track1", C::BumpScale)});
  addRow(bump, QStringLiteral("threshold:"),
         {spin("Br_edit2", C::Threshold), slider("Br_track2", C::Threshold)});
  addRow(bump, QStringLiteral("roughness:"),
         {spin("Br_edit3", C::Roughness), slider("Br_track3", C::Roughness)});
  // The light direction: nine buttons, north-west to south-east.
  auto* shifts = new QWidget(bumpBox);
  auto* shiftGrid = new QGridLayout(shifts);
  shiftGrid->setSpacing(1);
  shiftGrid->setContentsMargins(0, 0, 0, 0);
  const char* names[] = {"ShiftNW", "ShiftN",  "ShiftNE", "ShiftW", "Shift00",
                         "ShiftE",  "ShiftSW", "ShiftS",  "ShiftSE"};
  const char* arrows[] = {"\u2196", "\u2191", "\u2197", "\u2190", "\u00b7",
                          "\u2192", "\u2199", "\u2193", "\u2198"};
  // Tags fill a 3 x 3 grid row by row. Example: tag 5 is row 1, column 2, "ShiftE".
  for (int tag = 0; tag < 9; ++tag) {
    auto* button = new QToolButton(shifts);
    button->setObjectName(QLatin1String(names[tag]));
    button->setText(QString::fromUtf8(arrows[tag]));
    button->setFixedSize(22, 22);
    connect(button, &QToolButton::clicked, this, [this, tag] {
      // Changes the record directly and updates only the two shift labels, because no bound widget
      // shows the shift.
      shiftBump(pair_->record, tag);
      refreshLabels();
    });
    shiftGrid->addWidget(button, tag / 3, tag % 3);
  }
  shiftUD_ = new QLabel(bumpBox);
  shiftUD_->setObjectName(QStringLiteral("ShiftUD"));
  shiftLR_ = new QLabel(bumpBox);
  shiftLR_->setObjectName(QStringLiteral("ShiftLR"));
  auto* shiftLabels = new QWidget(bumpBox);
  auto* shiftLabelGrid = new QGridLayout(shiftLabels);
  shiftLabelGrid->addWidget(caption(QStringLiteral("up-down"), shiftLabels), 0, 0);
  shiftLabelGrid->addWidget(shiftUD_, 0, 1);
  shiftLabelGrid->addWidget(caption(QStringLiteral("left-right"), shiftLabels), 1, 0);
  shiftLabelGrid->addWidget(shiftLR_, 1, 1);
  addRow(bump, QStringLiteral("Light shift"), {shifts, shiftLabels});
  bump->setColumnStretch(3, 1);
  layout->addWidget(bumpBox);

  auto* scratchBox = new QGroupBox(QStringLiteral("Scratches"), page);
  auto* scratch = new QGridLayout(scratchBox);
  addRow(scratch, QString(), {combo("BrS_comb1", C::Scratches, kScratches)});
  addRow(scratch, QStringLiteral("Thickness"),
         {slider("BrS_track1", C::ScratchThickness, "BrS_lab1")});
  addRow(scratch, QStringLiteral("Scratches per 100x100 ROI"),
         {slider("BrS_track2", C::ScratchesPerArea, "BrS_lab2")});
  scratch->setColumnStretch(1, 1);
  layout->addWidget(scratchBox);
  layout->addStretch(1);
  return page;
}

QWidget* TBrushForm::buildFilesPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  files_ = new QListWidget(page);
  files_->setObjectName(QStringLiteral("BrDefs_LB1"));
  layout->addWidget(files_);
  auto* buttons = new QHBoxLayout;
  auto* load = new QPushButton(QStringLiteral("Load"), page);
  load->setObjectName(QStringLiteral("BrDefsLoad_btn"));
  auto* save = new QPushButton(QStringLiteral("Save"), page);
  save->setObjectName(QStringLiteral("BrDefsSave_btn"));
  buttons->addWidget(load);
  buttons->addWidget(save);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(load, &QPushButton::clicked, this, [this] {
    // An empty list loads nothing. With no row current, row 0 is loaded.
    if (files_->count() == 0) return;
    loadBrushFileAt(app_, std::max(files_->currentRow(), 0));
    refresh(nullptr);
  });
  connect(save, &QPushButton::clicked, this, [this] {
    runBrushSaveDialog(app_);
    // Refilled so a file that was just saved shows up in the list.
    fillFileList();
  });
  return page;
}

QWidget* TBrushForm::spin(const QByteArray& name, BrushControl control, int editMin, int editMax) {
  auto* box = new QSpinBox;
  box->setObjectName(QString::fromLatin1(name));
  // An edit range is applied only when editMax >= editMin. Otherwise applyBinding takes the range
  // from controlState on each refresh.
  const bool ownRange = editMax >= editMin;
  if (ownRange) box->setRange(editMin, editMax);
  bindings_.push_back({box, control, Widget::Spin, 0, ownRange});
  connect(box, &QSpinBox::valueChanged, this,
          [this, i = bindings_.size() - 1](int v) { changed(bindings_[i], v); });
  return box;
}

QWidget* TBrushForm::slider(const QByteArray& name, BrushControl control,
                            const QByteArray& labelName, const QString& suffix) {
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  auto* track = new QSlider(Qt::Horizontal, holder);
  track->setObjectName(QString::fromLatin1(name));
  track->setMinimumWidth(120);
  auto* label = new QLabel(holder);
  // A label is always made. Only when a name is given can it be found by name.
  if (!labelName.isEmpty()) label->setObjectName(QString::fromLatin1(labelName));
  label->setMinimumWidth(34);
  row->addWidget(track, 1);
  row->addWidget(label);
  // The label shows the value followed by the suffix, e.g. 50 and "%" give "50%".
  bindings_.push_back({track, control, Widget::Slider, 0, false, label, suffix});
  connect(track, &QSlider::valueChanged, this,
          [this, i = bindings_.size() - 1](int v) { changed(bindings_[i], v); });
  return holder;
}

QWidget* TBrushForm::real(const QByteArray& name, BrushControl control) {
  auto* box = new QDoubleSpinBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0.0, 8.0);
  box->setSingleStep(0.25);
  box->setDecimals(2);
  bindings_.push_back({box, control, Widget::Real});
  connect(box, &QDoubleSpinBox::valueChanged, this, [this, i = bindings_.size() - 1](double v) {
    // Stored in quarters, so 1.25 stores 5, and the 0 to 8 range covers 0 to 32.
    changed(bindings_[i], int(nearest(v * 4.0)));
  });
  return box;
}

QWidget* TBrushForm::check(const QByteArray& name, const QString& text, BrushControl control) {
  auto* box = new QCheckBox(text);
  box->setObjectName(QString::fromLatin1(name));
  bindings_.push_back({box, control, Widget::Check});
  connect(box, &QCheckBox::toggled, this,
          [this, i = bindings_.size() - 1](bool on) { changed(bindings_[i], on ? 1 : 0); });
  return box;
}

QWidget* TBrushForm::combo(const QByteArray& name, BrushControl control, const QStringList& items) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  box->addItems(items);
  bindings_.push_back({box, control, Widget::Combo});
  connect(box, &QComboBox::currentIndexChanged, this,
          [this, i = bindings_.size() - 1](int index) { changed(bindings_[i], index); });
  return box;
}

QAbstractButton* TBrushForm::choice(const QByteArray& name, const QString& text,
                                    BrushControl control, int value, bool toolButton) {
  QAbstractButton* button = nullptr;
  if (toolButton) {
    auto* tool = new QToolButton;
    tool->setCheckable(true);
    tool->setText(text);
    tool->setMinimumWidth(44);
    button = tool;
  } else {
    // Radio buttons are checkable by default. The tool buttons above need setCheckable to stay
    // down.
    button = new QRadioButton(text);
  }
  button->setObjectName(QString::fromLatin1(name));
  bindings_.push_back({button, control, Widget::Choice, value});
  // A click, as on the checked button too: choosing the kind again runs its page anew.
  connect(button, &QAbstractButton::clicked, this,
          [this, i = bindings_.size() - 1] { changed(bindings_[i], bindings_[i].choiceValue); });
  return button;
}

QWidget* TBrushForm::pair(const QByteArray& editName, const QByteArray& trackName,
                          BrushControl control, int editMin, int editMax) {
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  // The spin box and the slider get separate bindings to one control. A change in one leaves only
  // that widget out of refresh, so the other follows.
  QWidget* edit = spin(editName, control, editMin, editMax);
  edit->setParent(holder);
  auto* track = new QSlider(Qt::Horizontal, holder);
  track->setObjectName(QString::fromLatin1(trackName));
  track->setMinimumWidth(140);
  bindings_.push_back({track, control, Widget::Slider});
  connect(track, &QSlider::valueChanged, this,
          [this, i = bindings_.size() - 1](int v) { changed(bindings_[i], v); });
  row->addWidget(edit);
  row->addWidget(track, 1);
  return holder;
}

void TBrushForm::changed(const Binding& binding, int value) {
  // Set during refresh, where setting widgets raises the same signals as a user's edit.
  if (loading_) return;
  setBrushControl(*pair_, binding.control, value);
  // The changed widget is skipped, so its own value is not rewritten while it is still being
  // edited.
  refresh(binding.widget);
}

void TBrushForm::refresh(const QWidget* except) {
  loading_ = true;
  for (const Binding& binding : bindings_)
    if (binding.widget != except) applyBinding(binding);
  // Kind numbers start at 1 and stacked pages at 0.
  brushBook_->setCurrentIndex(pair_->record.kind - 1);
  shapePreview_->update();
  refreshLabels();
  loading_ = false;
}

void TBrushForm::applyBinding(const Binding& binding) {
  const ControlState state = controlState(*pair_, binding.control);
  binding.widget->setEnabled(state.enabled);
  switch (binding.kind) {
    case Widget::Spin: {
      auto* box = static_cast<QSpinBox*>(binding.widget);
      // A spin box with its own range keeps it. Only its value follows the brush.
      if (!binding.ownRange) box->setRange(state.minimum, state.maximum);
      box->setValue(state.value);
      break;
    }
    case Widget::Slider: {
      auto* track = static_cast<QSlider*>(binding.widget);
      track->setRange(state.minimum, state.maximum);
      track->setValue(state.value);
      break;
    }
    case Widget::Real:
      // The inverse of real(): a stored 5 shows as 1.25.
      static_cast<QDoubleSpinBox*>(binding.widget)->setValue(state.value / 4.0);
      break;
    case Widget::Check:
      static_cast<QCheckBox*>(binding.widget)->setChecked(state.value != 0);
      break;
    case Widget::Combo:
      static_cast<QComboBox*>(binding.widget)->setCurrentIndex(state.value);
      break;
    case Widget::Choice:
      // Only the matching button is set checked. The exclusive button group unchecks the rest.
      if (state.value == binding.choiceValue)
        static_cast<QAbstractButton*>(binding.widget)->setChecked(true);
      break;
  }
  // The label shows the raw stored value, not a scaled one.
  if (binding.valueLabel)
    binding.valueLabel->setText(QString::number(state.value) + binding.labelSuffix);
}

void TBrushForm::refreshLabels() {
  shiftUD_->setText(QString::number(pair_->record.shiftUpDown));
  shiftLR_->setText(QString::number(pair_->record.shiftLeftRight));
}

void TBrushForm::fillFileList() {
  files_->clear();
  files_->addItems(brushFileDescriptions(app_));
  // Row 0 is made current so that Load works without a click first.
  if (files_->count() > 0) files_->setCurrentRow(0);
}

}  // namespace q24
