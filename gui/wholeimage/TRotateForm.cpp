/*
 * Builds the rotate dialog from four bound rows: angle, centre x and centre y in a form, and
 * interpolation as a radio box. Before the values are loaded, the angle spin box gets two decimals
 * and a step of 0.5, and x and y are limited to 0 through the model's maxX and maxY. OK stores the
 * controls and accepts or rejects according to the model's accept.
 */
#include "gui/wholeimage/TRotateForm.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {

void TRotateForm::registerIn(DialogRegistry& registry) {
  registry.add(kRotateDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TRotateForm>(app, parent);
  });
}

TRotateForm::TRotateForm(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("RotateForm"));
  setWindowTitle(QStringLiteral("Rotate image..."));
  static const std::vector<ParamDecl> rows =
      pickRows("rotate", {"angle", "x", "y", "interpolation"});
  binder_ = new ParamBinder(rows, this);

  // The casts rely on the binder having made a QDoubleSpinBox for "angle" and a QSpinBox for "x"
  // and "y".
  auto* angle = static_cast<QDoubleSpinBox*>(binder_->control("angle"));
  angle->setDecimals(2);
  angle->setSingleStep(0.5);
  // The ranges are set before loadBlock, so a stored centre outside the image is clamped by the
  // spin box when it is loaded.
  static_cast<QSpinBox*>(binder_->control("x"))->setRange(0, model_.maxX());
  static_cast<QSpinBox*>(binder_->control("y"))->setRange(0, model_.maxY());

  auto* fieldsBox = new QGroupBox(QStringLiteral("Rotation"), this);
  auto* fields = new QFormLayout(fieldsBox);
  for (const char* name : {"angle", "x", "y"}) addFormRow(fields, *binder_, name);

  auto* top = new QHBoxLayout;
  top->addWidget(fieldsBox, 1, Qt::AlignTop);
  top->addWidget(radioBox(*binder_, "interpolation", this), 0, Qt::AlignTop);

  const OkCancel buttons = makeOkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttonRow({buttons.ok, buttons.cancel}));

  loadBlock(*binder_, &WholeImageSettings::rotate, model_.values);
  connect(buttons.ok, &QPushButton::clicked, this, &TRotateForm::finish);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

// When the model's accept returns false, the form ends as Rejected.
void TRotateForm::finish() {
  storeBlock(*binder_, &WholeImageSettings::rotate, model_.values);
  if (model_.accept())
    accept();
  else
    reject();
}

}  // namespace q24
