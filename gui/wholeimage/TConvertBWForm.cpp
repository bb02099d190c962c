/*
 * Builds the Convert to B/W dialog over ConvertBwDialog. A ParamBinder makes and fills the
 * controls of the "bw" rows, except the isolated-pixel colour, which is a combo box made by hand.
 * "Apply" copies the controls into model_.values and previews; "Accept" copies them and closes
 * accepted or rejected depending on the model's answer. Every ending other than accepted goes
 * through done(), which asks the model to discard.
 */
#include "gui/wholeimage/TConvertBWForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "core/wholeimage/WholeImageOps.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {

void TConvertBWForm::registerIn(DialogRegistry& registry) {
  registry.add(kConvertBWDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TConvertBWForm>(app, parent);
  });
}

TConvertBWForm::TConvertBWForm(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("ConvertBWForm"));
  setWindowTitle(QStringLiteral("Convert to B/W"));
  // The isolated pixels' colour is a drop-down list, made here.
  static const std::vector<ParamDecl> rows =
      pickRows("bw", {"method", "threshold", "isolated", "grouping", "noise", "iterations"});
  // The rows are static, picked once and kept for every later opening of the dialog.
  binder_ = new ParamBinder(rows, this);
  const ParamDecl& colourRow = wholeImageParam("bw", "colour");
  colour_ = new QComboBox(this);
  colour_->setObjectName(QString::fromLatin1(colourRow.control));
  for (const char* item : colourRow.items) colour_->addItem(QString::fromLatin1(item));

  auto* method = new QGroupBox(QStringLiteral("Method"), this);
  auto* methodLayout = new QVBoxLayout(method);
  methodLayout->addWidget(binder_->control("method"));
  methodLayout->addWidget(binder_->label("threshold"));
  methodLayout->addWidget(binder_->control("threshold"));

  auto* isolated = new QFormLayout;
  // Indented 20 px so the colour and grouping rows sit under the isolated-pixel control placed
  // above them.
  isolated->setContentsMargins(20, 0, 0, 0);
  isolated->addRow(new QLabel(QString::fromLatin1(colourRow.caption), this), colour_);
  addFormRow(isolated, *binder_, "grouping");
  auto* noise = new QFormLayout;
  noise->setContentsMargins(20, 0, 0, 0);
  addFormRow(noise, *binder_, "iterations");
  auto* cleanUp = new QGroupBox(QStringLiteral("Clean-up"), this);
  auto* cleanUpLayout = new QVBoxLayout(cleanUp);
  cleanUpLayout->addWidget(binder_->control("isolated"));
  cleanUpLayout->addLayout(isolated);
  cleanUpLayout->addWidget(binder_->control("noise"));
  cleanUpLayout->addLayout(noise);
  cleanUpLayout->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(method);
  top->addWidget(cleanUp);

  const PreviewButtons buttons = makePreviewButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttonRow({buttons.apply, buttons.accept, buttons.discard}));

  // The controls are filled before the buttons are connected; the colour index comes straight from
  // the stored value.
  loadBlock(*binder_, &WholeImageSettings::bw, model_.values);
  colour_->setCurrentIndex(model_.values.isolatedColour);
  connect(buttons.apply, &QPushButton::clicked, this, [this] {
    storeValues();
    model_.apply();
  });
  connect(buttons.accept, &QPushButton::clicked, this, [this] {
    storeValues();
    // A refused accept closes as rejected, so done() then discards the preview.
    if (model_.accept())
      accept();
    else
      reject();
  });
  connect(buttons.discard, &QPushButton::clicked, this, &QDialog::reject);
  // Fixed to the size the finished layout asks for.
  setFixedSize(sizeHint());
}

void TConvertBWForm::storeValues() {
  storeBlock(*binder_, &WholeImageSettings::bw, model_.values);
  // currentIndex is -1 when nothing is selected, and that is stored as 0.
  model_.values.isolatedColour = std::max(0, colour_->currentIndex());
}

void TConvertBWForm::done(int result) {
  // "Discard", Esc and the close box all end here.
  if (result != QDialog::Accepted) model_.discard();
  QDialog::done(result);
}

}  // namespace q24
