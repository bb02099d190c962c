/*
 * Builds the Decrease colors dialog: a ParamBinder makes the count row and the palette rows, and
 * the mapping control sits indented inside the palette box. Each edit is copied into the
 * DecreaseColorsDialog model at once, so the mapping control's enabled state follows the model's
 * current values. OK copies the values once more, lets the model accept and closes the dialog.
 */
#include "gui/wholeimage/TDecrColors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {

void TDecrColors::registerIn(DialogRegistry& registry) {
  registry.add(kDecreaseColorsDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TDecrColors>(app, parent);
  });
}

TDecrColors::TDecrColors(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("DecrColors"));
  setWindowTitle(QStringLiteral("Decrease colors number"));
  static const std::vector<ParamDecl> rows = pickRows("colors", {"n", "usePalette", "mapping"});
  binder_ = new ParamBinder(rows, this);

  auto* count = new QFormLayout;
  addFormRow(count, *binder_, "n");
  QWidget* mapping = binder_->control("mapping");
  auto* paletteBox = new QGroupBox(QStringLiteral("Palette"), this);
  auto* palette = new QVBoxLayout(paletteBox);
  palette->addWidget(binder_->control("usePalette"));
  auto* indented = new QVBoxLayout;
  indented->setContentsMargins(20, 0, 0, 0);
  indented->addWidget(mapping);
  palette->addLayout(indented);

  const OkCancel buttons = makeOkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(count);
  layout->addWidget(paletteBox);
  layout->addLayout(buttonRow({buttons.ok, buttons.cancel}));

  loadBlock(*binder_, &WholeImageSettings::colors, model_.values);
  // Set once from the loaded values, then again after each change.
  mapping->setEnabled(model_.mappingEnabled());
  connect(binder_, &ParamBinder::changed, this, [this, mapping] {
    storeBlock(*binder_, &WholeImageSettings::colors, model_.values);
    mapping->setEnabled(model_.mappingEnabled());
  });
  connect(buttons.ok, &QPushButton::clicked, this, &TDecrColors::finish);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

void TDecrColors::finish() {
  // The dialog closes accepted after model_.accept(), with no check of its outcome here.
  storeBlock(*binder_, &WholeImageSettings::colors, model_.values);
  model_.accept();
  accept();
}

}  // namespace q24
