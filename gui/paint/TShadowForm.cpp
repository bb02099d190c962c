/*
 * Builds the "Shadow settings..." dialog: three shadow kinds, X and Y offsets, blur on/off and
 * size, capacity and shadow colour, beside a preview of two 80-pixel squares. load() copies
 * app_.paint.shadow into the widgets and into colour_, the form's own colour copy that the swatch
 * changes. The offset SpinTracks move the shadow square in the preview as they change. OK gathers
 * every widget into a ShadowOptions and passes it to acceptShadow; Cancel stores nothing. Default
 * calls resetShadow and then load.
 */
#include "gui/paint/TShadowForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/paint/PaintDialogs.h"
#include "core/paint/PaintSettings.h"
#include "gui/app/ColorSwatch.h"
#include "gui/app/DialogRegistry.h"
#include "gui/paint/PaintWidgets.h"
#include "gui/paint/SpinTrack.h"

namespace q24 {
namespace {

// The preview frame is 220 pixels square and each shape 80, so both fit with offsets to spare.
constexpr int kPreviewSize = 220;
constexpr int kShapeSize = 80;

// A fixed-size square styled only by its stylesheet, used for the shadow and the object.
QFrame* previewShape(const char* name, const QString& style, QWidget* parent) {
  auto* shape = new QFrame(parent);
  shape->setObjectName(QString::fromLatin1(name));
  shape->setFixedSize(kShapeSize, kShapeSize);
  shape->setStyleSheet(style);
  return shape;
}

}  // namespace

void TShadowForm::registerIn(DialogRegistry& registry) {
  registry.add(kShadowDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TShadowForm>(app, parent);
  });
}

TShadowForm::TShadowForm(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("ShadowForm"));
  setWindowTitle(QStringLiteral("Shadow settings..."));

  auto* kinds = new QVBoxLayout;
  kind_ = new QButtonGroup(this);
  // Array position k is both the button id and the kind it stands for.
  const char* names[3] = {"ShNOP", "ShDrop", "ShBDrop"};
  const char* captions[3] = {"No shadow", "Drop shadow", "Drop shadow with dark border on shape"};
  for (int k = 0; k < 3; ++k) {
    auto* radio = new QRadioButton(QString::fromLatin1(captions[k]), this);
    radio->setObjectName(QString::fromLatin1(names[k]));
    kind_->addButton(radio, k);
    kinds->addWidget(radio);
  }

  // Offsets run -100..100, blur size 3..9, capacity 0..100.
  x_ = new SpinTrack("XEdit", "X_track", -100, 100, this);
  y_ = new SpinTrack("YEdit", "Y_track", -100, 100, this);
  blur_ = new QCheckBox(QStringLiteral("Blur kernel"), this);
  blur_->setObjectName(QStringLiteral("BlurChk"));
  blurSize_ = new SpinTrack("BlurEdit", "Blur_track", 3, 9, this);
  capacity_ = new SpinTrack("QpctEdit", "Qpct_track", 0, 100, this);
  colourSwatch_ = colourSwatch("Shape3", this);
  // Picks into colour_, not into app_; the colour is stored only on OK.
  connect(colourSwatch_, &ColorSwatch::pressed, this, [this] {
    if (pickDialogColour(app_, colour_)) showColour();
  });

  auto* values = new QGridLayout;
  values->addWidget(new QLabel(QStringLiteral("X offset:"), this), 0, 0);
  values->addWidget(x_, 0, 1);
  values->addWidget(new QLabel(QStringLiteral("Y offset:"), this), 1, 0);
  values->addWidget(y_, 1, 1);
  values->addWidget(blur_, 2, 0);
  values->addWidget(blurSize_, 2, 1);
  values->addWidget(new QLabel(QStringLiteral("Shadow capacity"), this), 3, 0);
  values->addWidget(capacity_, 3, 1);
  values->addWidget(new QLabel(QStringLiteral("Shadow color:"), this), 4, 0);
  values->addWidget(colourSwatch_, 4, 1, Qt::AlignLeft);

  auto* preview = new QFrame(this);
  preview->setObjectName(QStringLiteral("Preview"));
  preview->setFixedSize(kPreviewSize, kPreviewSize);
  preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  preview->setStyleSheet(QStringLiteral("#Preview { background: white; }"));
  // No style yet; showColour gives the shadow its colour.
  shadowShape_ = previewShape("Shape1", {}, preview);
  objectShape_ = previewShape("Shape2", QStringLiteral("background: #3070d0;"), preview);
  // Raised so the object square covers the offset shadow where they overlap.
  objectShape_->raise();
  // Only the offsets move the preview; blur, capacity and kind do not change it.
  for (SpinTrack* offset : {x_, y_})
    connect(offset, &SpinTrack::valueChanged, this, [this] { placePreview(); });

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(kinds);
  left->addLayout(values);
  left->addStretch(1);
  top->addLayout(left, 1);
  top->addWidget(preview);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(
      dialogButtons(this, {{"OKbtn", "OK"}, {"DefBtn", "Default"}, {"CancelBtn", "Cancel"}}));
  connect(findChild<QPushButton*>(QStringLiteral("OKbtn")), &QPushButton::clicked, this,
          &TShadowForm::accept);
  connect(findChild<QPushButton*>(QStringLiteral("DefBtn")), &QPushButton::clicked, this, [this] {
    // load() then shows whatever resetShadow left in app_.paint.shadow.
    resetShadow(app_);
    load();
  });
  connect(findChild<QPushButton*>(QStringLiteral("CancelBtn")), &QPushButton::clicked, this,
          &QDialog::reject);
  load();
}

void TShadowForm::load() {
  const ShadowOptions& s = app_.paint.shadow;
  // A kind with no matching button leaves the radios as they were.
  if (QAbstractButton* b = kind_->button(s.kind)) b->setChecked(true);
  x_->setValue(s.offsetX);
  y_->setValue(s.offsetY);
  blur_->setChecked(s.blur);
  blurSize_->setValue(s.blurSize);
  capacity_->setValue(s.capacity);
  colour_ = s.colour;
  showColour();
  placePreview();
}

void TShadowForm::showColour() {
  colourSwatch_->setColor(qColorOf(colour_));
  shadowShape_->setStyleSheet(QStringLiteral("background: %1;").arg(qColorOf(colour_).name()));
}

void TShadowForm::placePreview() {
  // origin = (220 - 80) / 2 = 70, so offsets of ±100 put the shadow between -30 and 170, partly
  // clipped by the frame.
  const int origin = (kPreviewSize - kShapeSize) / 2;
  objectShape_->move(origin, origin);
  shadowShape_->move(origin + x_->value(), origin + y_->value());
}

void TShadowForm::accept() {
  ShadowOptions s;
  // checkedId() is -1 when no kind is checked; max() stores kind 0 then.
  s.kind = std::max(0, kind_->checkedId());
  s.offsetX = x_->value();
  s.offsetY = y_->value();
  s.blur = blur_->isChecked();
  s.blurSize = blurSize_->value();
  // colour_ carries any colour picked since load, unwritten until this point.
  s.colour = colour_;
  s.capacity = capacity_->value();
  acceptShadow(app_, s);
  QDialog::accept();
}

}  // namespace q24
