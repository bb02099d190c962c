/*
 * Builds the tiling dialog from the "across" and "down" rows. Each row's label sits above its
 * control in one vertical group box, instead of using a form layout. The controls are loaded from
 * the model when the form opens. OK stores them and accepts or rejects according to the model's
 * accept.
 */
#include "gui/wholeimage/TTileForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {

void TTileForm::registerIn(DialogRegistry& registry) {
  registry.add(kTileDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TTileForm>(app, parent);
  });
}

TTileForm::TTileForm(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("TileForm"));
  setWindowTitle(QStringLiteral("Image tilling"));
  static const std::vector<ParamDecl> rows = pickRows("tile", {"across", "down"});
  binder_ = new ParamBinder(rows, this);

  auto* box = new QGroupBox(QStringLiteral("Factors"), this);
  auto* factors = new QVBoxLayout(box);
  // Label first, then control, so each factor's caption sits directly above its control.
  for (const char* name : {"across", "down"}) {
    factors->addWidget(binder_->label(name));
    factors->addWidget(binder_->control(name));
  }

  const OkCancel buttons = makeOkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttonRow({buttons.ok, buttons.cancel}));

  loadBlock(*binder_, &WholeImageSettings::tile, model_.values);
  connect(buttons.ok, &QPushButton::clicked, this, &TTileForm::finish);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Wide enough for the track bars to be of use.
  setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

// When the model's accept returns false, the form ends as Rejected.
void TTileForm::finish() {
  storeBlock(*binder_, &WholeImageSettings::tile, model_.values);
  if (model_.accept())
    accept();
  else
    reject();
}

}  // namespace q24
