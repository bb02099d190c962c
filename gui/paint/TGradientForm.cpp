/*
 * Builds the "Palette Settings..." dialog around a GradientDialog model that holds the current
 * track, index, fall and file list. Every widget handler first sends the user's input to model_
 * and then calls showCurrent or showSelection, which read everything back from the model.
 * showCurrent blocks the slider's and spin box's signals while it sets them, so the refresh does
 * not loop back into the model. GradientBar paints straight from app_.palette.records by
 * reference, and HsvBox keeps its own colour until a double click hands it to the model. The
 * palette editor and OK (model_.accept) are the remaining exits.
 */
#include "gui/paint/TGradientForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "gui/app/ColorSwatch.h"
#include "gui/app/DialogRegistry.h"
#include "gui/paint/PaintWidgets.h"
#include "gui/paint/TPaletteForm.h"

namespace q24 {

// The ramp, one row per record, record 255 on the top row. A press picks the
// row under the mouse.
class GradientBar : public QWidget {
 public:
  // Height is kPaletteRampSize, one pixel row per record, while the paint loop draws 256 rows.
  static constexpr int kWidth = 32;

  // Holds the records by reference, so each repaint shows their current colours without a copy;
  // the records must outlive the bar.
  GradientBar(const PaletteRecords& records, QWidget* parent) : QWidget(parent), records_(records) {
    setObjectName(QStringLiteral("GradientBar"));
    setFixedSize(kWidth, int(kPaletteRampSize));
    setCursor(Qt::PointingHandCursor);
  }

  // Receives the row under the mouse, 0 at the top; the form treats it as a track position, so row
  // 0 means record 255.
  std::function<void(int row)> rowPressed;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Row r shows record 255 - r: row 0 is record 255 and row 255 is record 0.
    for (int row = 0; row < 256; ++row)
      p.fillRect(0, row, width(), 1, qColorOf(records_[std::size_t(255 - row)]));
  }
  void mousePressEvent(QMouseEvent* event) override { pick(event); }
  // Dragging with the left button held keeps reporting rows, so the user can scrub along the ramp.
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) pick(event);
  }

 private:
  void pick(QMouseEvent* event) {
    // y is clamped, so a drag above or below the bar still reports an end row (y = -12 gives 0).
    // Nothing happens while no callback is set.
    if (rowPressed) rowPressed(std::clamp(int(event->position().y()), 0, 255));
  }

  const PaletteRecords& records_;
};

// Hue across; down the box the saturation rises from white to the full hue,
// then the value falls to black. A click moves the marker and takes the colour
// under it; a double click hands that colour on.
class HsvBox : public QWidget {
 public:
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 128;

  // The whole box is rendered once into image_ from colourAt, so paintEvent only blits it.
  explicit HsvBox(QWidget* parent)
      : QWidget(parent), image_(kWidth, kHeight, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("GradientHSV"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::CrossCursor);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) image_.setPixel(x, y, colourAt(QPoint(x, y)).rgb());
  }

  QColor colour() const { return colour_; }
  // Shows a colour: the marker goes where the box comes nearest to it.
  void setColour(const QColor& colour) {
    colour_ = colour;
    const float s = colour.hsvSaturationF();
    const float v = colour.valueF();
    const float t = v >= s ? s / 2 : 1 - v / 2;
    marker_ = QPoint(int(std::max(0.0f, colour.hsvHueF()) * float(kWidth - 1) + 0.5f),
                     int(t * float(kHeight - 1) + 0.5f));
    update();
  }

  std::function<void()> doubleClicked;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // The marker is drawn black over light, pale parts of the box and white elsewhere, so it stays
    // visible.
    p.setPen(colour_.valueF() > 0.6f && colour_.hsvSaturationF() < 0.5f ? Qt::black : Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(marker_, 4, 4);
  }
  // A press only moves the marker and changes colour_; no record changes until the double click.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    marker_ = clampToBox(event->position().toPoint());
    colour_ = colourAt(marker_);
    update();
  }
  // Qt delivers a press before the double click, so colour_ already holds the colour under the
  // cursor when doubleClicked runs.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && doubleClicked) doubleClicked();
  }

 private:
  static QPoint clampToBox(QPoint at) {
    return {std::clamp(at.x(), 0, kWidth - 1), std::clamp(at.y(), 0, kHeight - 1)};
  }
  // y maps to t in 0..1: y = 32 gives t ≈ 0.252, s ≈ 0.50, v = 1; y = 127 gives t = 1, s = 1, v =
  // 0 (black). Hue is capped at 0.9999, so x = 191 stays below 1.
  static QColor colourAt(QPoint at) {
    const float hue = float(at.x()) / float(kWidth - 1);
    const float t = float(at.y()) / float(kHeight - 1);
    const float s = t <= 0.5f ? 2 * t : 1;
    const float v = t <= 0.5f ? 1 : 2 * (1 - t);
    return QColor::fromHsvF(std::min(hue, 0.9999f), s, v).toRgb();
  }

  QImage image_;
  QColor colour_ = Qt::white;
  // Stays at (0,0) until setColour runs; the form calls setColour from showCurrent at
  // construction.
  QPoint marker_;
};

// Registers a factory under kGradientDialog, so registry.create builds this form with the given
// App and parent.
void TGradientForm::registerIn(DialogRegistry& registry) {
  registry.add(kGradientDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TGradientForm>(app, parent);
  });
}

TGradientForm::TGradientForm(App& app, QWidget* parent) : QDialog(parent), app_(app), model_(app) {
  setObjectName(QStringLiteral("GradientForm"));
  setWindowTitle(QStringLiteral("Palette Settings..."));

  bar_ = new GradientBar(app_.palette.records, this);
  // A press on the bar sets the track just as the slider does, so both share one position scale.
  bar_->rowPressed = [this](int row) {
    model_.setTrack(row);
    showCurrent();
  };
  track_ = new QSlider(Qt::Vertical, this);
  track_->setObjectName(QStringLiteral("GradientTrack"));
  track_->setRange(0, 255);
  // Position 0 at the top, beside the bar's top row.
  track_->setInvertedAppearance(true);
  track_->setInvertedControls(true);
  // Same height as the bar, so the handle lines up with the row it selects.
  track_->setFixedHeight(bar_->height());
  connect(track_, &QSlider::valueChanged, this, [this](int track) {
    model_.setTrack(track);
    showCurrent();
  });

  index_ = new QSpinBox(this);
  index_->setObjectName(QStringLiteral("GradientIndex"));
  index_->setRange(0, 255);
  // Index is the record number; the model keeps it and the track mirrored (track 128 is index
  // 127).
  connect(index_, &QSpinBox::valueChanged, this, [this](int index) {
    model_.setIndex(index);
    showCurrent();
  });

  shape_ = colourSwatch("GradientShape", this);
  shape_->setFixedSize(64, 40);
  shape_->setToolTip(QStringLiteral("Click to choose this record's colour"));
  // pickColour reports whether the record changed; the display is refreshed only then.
  connect(shape_, &ColorSwatch::pressed, this, [this] {
    if (model_.pickColour()) showCurrent();
  });
  hsv_ = new HsvBox(this);
  hsv_->setToolTip(QStringLiteral("Double-click to give this record the colour"));
  // Writes the box's colour into the current record and refreshes the swatch, labels and bar.
  hsv_->doubleClicked = [this] {
    const QColor c = hsv_->colour();
    model_.applyColour(ColorRecord::fromRgb(c.red(), c.green(), c.blue()));
    showCurrent();
  };

  red_ = new QLabel(this);
  red_->setObjectName(QStringLiteral("Red_lab"));
  green_ = new QLabel(this);
  green_->setObjectName(QStringLiteral("Green_lab"));
  blue_ = new QLabel(this);
  blue_->setObjectName(QStringLiteral("Blue_lab"));

  linear_ = new QRadioButton(QStringLiteral("Linear fall"), this);
  linear_->setObjectName(QStringLiteral("GradientBtn1"));
  quadratic_ = new QRadioButton(QStringLiteral("Quadratic fall"), this);
  quadratic_->setObjectName(QStringLiteral("GradientBtn2"));
  (model_.fall() == PaletteFall::Linear ? linear_ : quadratic_)->setChecked(true);
  auto* falls = new QButtonGroup(this);
  falls->addButton(linear_);
  falls->addButton(quadratic_);
  // Only linear_ is connected: in the exclusive group, checking either button toggles linear_, so
  // this one handler covers both choices.
  connect(linear_, &QRadioButton::toggled, this,
          [this](bool on) { model_.setFall(on ? PaletteFall::Linear : PaletteFall::Quadratic); });

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Grad_LB2"));
  list_->setMinimumWidth(200);
  // After clickEntry the list selection and record display are both re-read from the model.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.clickEntry(list_->row(item));
    showSelection();
    showCurrent();
  });

  auto* editButton = new QPushButton(QStringLiteral("Edit Palette"), this);
  editButton->setObjectName(QStringLiteral("EditBtn"));
  connect(editButton, &QPushButton::clicked, this, &TGradientForm::editPalette);
  auto* saveButton = new QPushButton(QStringLiteral("Save Palette"), this);
  saveButton->setObjectName(QStringLiteral("SaveBtn"));
  connect(saveButton, &QPushButton::clicked, this, [this] {
    // When the save reports failure the list is left untouched.
    if (!model_.savePalette()) return;
    fillList();
  });
  auto* defaultButton = new QPushButton(QStringLiteral("Default"), this);
  defaultButton->setObjectName(QStringLiteral("DefBtn"));
  connect(defaultButton, &QPushButton::clicked, this, [this] {
    model_.useDefault();
    showSelection();
    showCurrent();
  });
  auto* okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("OKbtn"));
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &TGradientForm::accept);

  // Bar and track | the record: index, swatch, box, bytes, fall | the files.
  auto* ramp = new QHBoxLayout;
  ramp->setSpacing(2);
  ramp->addWidget(bar_, 0, Qt::AlignTop);
  ramp->addWidget(track_, 0, Qt::AlignTop);

  auto* record = new QGridLayout;
  auto* indexCaption = new QLabel(QStringLiteral("Color index"), this);
  indexCaption->setBuddy(index_);
  record->addWidget(indexCaption, 0, 0);
  record->addWidget(index_, 0, 1);
  record->addWidget(shape_, 0, 2, Qt::AlignRight);
  record->addWidget(hsv_, 1, 0, 1, 3);
  auto* bytes = new QHBoxLayout;
  bytes->addWidget(red_);
  bytes->addWidget(green_);
  bytes->addWidget(blue_);
  record->addLayout(bytes, 2, 0, 1, 3);
  record->addWidget(linear_, 3, 0, 1, 3);
  record->addWidget(quadratic_, 4, 0, 1, 3);
  record->setRowStretch(5, 1);

  auto* files = new QVBoxLayout;
  files->addWidget(list_, 1);
  auto* fileButtons = new QGridLayout;
  fileButtons->addWidget(editButton, 0, 0);
  fileButtons->addWidget(saveButton, 0, 1);
  fileButtons->addWidget(defaultButton, 1, 0);
  fileButtons->addWidget(okButton, 1, 1);
  files->addLayout(fileButtons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(ramp);
  layout->addLayout(record);
  layout->addLayout(files, 1);

  // Fills the list first, then the record widgets, so the opening display reflects the model's
  // start state.
  fillList();
  showCurrent();
}

void TGradientForm::fillList() {
  list_->clear();
  list_->addItems(model_.entries());
  // clear() drops the selection, so the model's choice is restored after each refill.
  showSelection();
}

void TGradientForm::showSelection() {
  const int row = model_.selectedEntry();
  // With no entry chosen, both the selection and the current row are cleared, so no file looks
  // picked.
  if (row == GradientDialog::kNoEntry) {
    list_->clearSelection();
    list_->setCurrentRow(-1);
  } else {
    list_->setCurrentRow(row);
  }
}

void TGradientForm::showCurrent() {
  {
    // Without the blockers, setValue would fire valueChanged, call setTrack or setIndex, and
    // re-enter showCurrent.
    const QSignalBlocker trackBlock(track_);
    const QSignalBlocker indexBlock(index_);
    track_->setValue(model_.track());
    index_->setValue(model_.index());
  }
  const QColor colour = qColorOf(model_.current());
  shape_->setColor(colour);
  hsv_->setColour(colour);
  red_->setText(model_.redText());
  green_->setText(model_.greenText());
  blue_->setText(model_.blueText());
  // The bar reads the records directly, so a repaint request is enough to show changed colours.
  bar_->update();
}

void TGradientForm::editPalette() {
  // Runs the palette editor modally; only on OK is the display refreshed, since
  // TPaletteForm::accept writes colours back into app_.palette.records.
  TPaletteForm editor(app_, this);
  if (editor.exec() == QDialog::Accepted) showCurrent();
}

void TGradientForm::accept() {
  // The model is told first, while the dialog is still open, then the dialog closes.
  model_.accept();
  QDialog::accept();
}

}  // namespace q24
