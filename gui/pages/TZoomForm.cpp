/*
 * Builds the zoom dialog and registers its factory under kZoomDialog. The slider runs from
 * kFloatZoomMin to kFloatZoomMax and starts at the shell's zoom factor through
 * floatZoomSliderValue. Each later move updates the percent label and previews that zoom on the
 * current view. OK stores the slider value and Reset stores 100, and both then accept the dialog.
 */
#include "gui/pages/TZoomForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/view/FloatZoom.h"
#include "gui/app/DialogRegistry.h"

namespace q24 {
namespace {

QString percentText(int value) {
  // Turns a value into a percent label, e.g. 250 gives "250%".
  return QStringLiteral("%1%").arg(value);
}

}  // namespace

void TZoomForm::registerIn(DialogRegistry& registry) {
  // The registry builds the dialog only when it is asked for, with the given parent.
  registry.add(kZoomDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TZoomForm>(app, parent);
  });
}

TZoomForm::TZoomForm(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("ZoomForm"));
  setWindowTitle(QStringLiteral("Zoom amout"));

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("ZoomTrack"));
  slider_->setRange(kFloatZoomMin, kFloatZoomMax);
  slider_->setSingleStep(1);
  slider_->setPageStep(10);
  slider_->setValue(floatZoomSliderValue(app.shell.zoomFactor));
  label_ = new QLabel(percentText(slider_->value()), this);
  label_->setObjectName(QStringLiteral("ZoomLabel"));
  // Sized to the text "5000%", so the label keeps its width as the number of digits changes and
  // the slider does not shift.
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("5000%")));
  // Connected after the first position: opening the dialog changes no view.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    label_->setText(percentText(value));
    previewFloatZoom(app_, value);
  });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKbtn"));
  ok->setDefault(true);
  auto* reset = new QPushButton(QStringLiteral("Reset to 1:1"), this);
  reset->setObjectName(QStringLiteral("ResetBtn"));
  connect(ok, &QPushButton::clicked, this, [this] {
    storeFloatZoom(app_, slider_->value());
    accept();
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    // 100 percent is the 1:1 zoom, whatever the slider shows.
    storeFloatZoom(app_, 100);
    accept();
  });

  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(slider_, 1);
  sliderRow->addWidget(label_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(reset);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sliderRow);
  layout->addLayout(buttons);
  // Fixed at 360 wide, with the height the layout asks for.
  resize(360, sizeHint().height());
}

}  // namespace q24
