/*
 * Builds the resize dialog from several parts: width, height and a ratio control in a form,
 * interpolation as a radio box, and a hand-built zoom slider with three preset buttons. Edits to
 * bound controls go to edited, and zoom changes go to the model's zoom methods. After each of
 * these, the model's zoom, width and height are written back to the controls with signals blocked,
 * so the write-back does not run the handlers again. OK stores the controls and then accepts or
 * rejects according to what the model's accept returns.
 */
#include "gui/wholeimage/TResizeForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {
namespace {

// The zoom slider's range in percent; 500 is also the widest text its label has to fit.
constexpr int kZoomMin = 10;
constexpr int kZoomMax = 500;

}  // namespace

void TResizeForm::registerIn(DialogRegistry& registry) {
  registry.add(kResizeDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TResizeForm>(app, parent);
  });
}

TResizeForm::TResizeForm(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("ResizeForm"));
  setWindowTitle(QStringLiteral("Resize image..."));
  static const std::vector<ParamDecl> rows =
      pickRows("resize", {"width", "height", "ratio", "interpolation"});
  binder_ = new ParamBinder(rows, this);

  auto* sizeBox = new QGroupBox(QStringLiteral("New size"), this);
  auto* size = new QFormLayout(sizeBox);
  addFormRow(size, *binder_, "width");
  addFormRow(size, *binder_, "height");
  // Added as one control spanning the row, without the binder's label.
  size->addRow(binder_->control("ratio"));

  zoom_ = new QSlider(Qt::Horizontal, this);
  zoom_->setObjectName(QStringLiteral("TrackZoom"));
  zoom_->setRange(kZoomMin, kZoomMax);
  zoom_->setPageStep(10);
  zoomText_ = new QLabel(this);
  zoomText_->setObjectName(QStringLiteral("LabZoom"));
  // Fitted to "500%", the text shown at kZoomMax, so the slider does not shift as the label
  // changes.
  zoomText_->setMinimumWidth(zoomText_->fontMetrics().horizontalAdvance(QStringLiteral("500%")));
  zoomText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* track = new QHBoxLayout;
  track->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
  track->addWidget(zoom_, 1);
  track->addWidget(zoomText_);
  auto* oneToOne = makeButton(QStringLiteral("1:1"), "Zoom11", this);
  auto* twice = makeButton(QStringLiteral("1->2"), "Zoom12", this);
  auto* half = makeButton(QStringLiteral("2->1"), "Zoom21", this);
  auto* zoomButtons = new QHBoxLayout;
  for (QPushButton* b : {oneToOne, twice, half}) zoomButtons->addWidget(b);
  zoomButtons->addStretch(1);
  auto* zoomBox = new QGroupBox(this);
  auto* zoomLayout = new QVBoxLayout(zoomBox);
  zoomLayout->addLayout(track);
  zoomLayout->addLayout(zoomButtons);

  auto* left = new QVBoxLayout;
  left->addWidget(sizeBox);
  left->addWidget(zoomBox);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(radioBox(*binder_, "interpolation", this), 0, Qt::AlignTop);

  const OkCancel buttons = makeOkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttonRow({buttons.ok, buttons.cancel}));

  // Written with the binder's signals blocked, like every later write-back, so filling the
  // controls never reports itself as an edit.
  showBlock(*binder_, &WholeImageSettings::resize, model_.values);
  showZoom();
  connect(binder_, &ParamBinder::changed, this, &TResizeForm::edited);
  // A zoom change can set both sides, so showZoom writes the width and height back as well as the
  // zoom.
  connect(zoom_, &QSlider::valueChanged, this, [this](int percent) {
    model_.setZoom(percent);
    showZoom();
  });
  connect(oneToOne, &QPushButton::clicked, this, [this] {
    model_.zoomOneToOne();
    showZoom();
  });
  connect(twice, &QPushButton::clicked, this, [this] {
    model_.zoomDouble();
    showZoom();
  });
  connect(half, &QPushButton::clicked, this, [this] {
    model_.zoomHalf();
    showZoom();
  });
  connect(buttons.ok, &QPushButton::clicked, this, &TResizeForm::finish);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

// Every control is stored first so the model sees all current values. After that, only a width or
// height edit calls the model. In the test, with Ratio checked on a 640x480 page, typing width 320
// shows height 240, and typing height 120 then shows width 160. Any other row returns without a
// write-back.
void TResizeForm::edited(const QString& name) {
  storeBlock(*binder_, &WholeImageSettings::resize, model_.values);
  if (name == QLatin1String("width"))
    model_.setWidth(model_.values.width);
  else if (name == QLatin1String("height"))
    model_.setHeight(model_.values.height);
  else
    return;
  // Blocked signals keep the recomputed side from calling edited again.
  showBlock(*binder_, &WholeImageSettings::resize, model_.values);
}

// The blocker is scoped so it covers only the slider. Setting the value then does not emit
// valueChanged and call setZoom again with the same zoom.
void TResizeForm::showZoom() {
  {
    const QSignalBlocker quiet(zoom_);
    zoom_->setValue(model_.zoom);
  }
  zoomText_->setText(percentText(model_.zoom));
  showBlock(*binder_, &WholeImageSettings::resize, model_.values);
}

// When the model's accept returns false, the form ends as Rejected instead of Accepted.
void TResizeForm::finish() {
  storeBlock(*binder_, &WholeImageSettings::resize, model_.values);
  if (model_.accept())
    accept();
  else
    reject();
}

}  // namespace q24
