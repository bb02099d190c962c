/*
 * Builds the bit-reduction dialog from three bound rows: dither as a radio box, and noise and
 * levels as form rows. "Apply" copies the controls into the model and calls apply, which the test
 * shows changing the image as a preview. "Accept" stores the values, calls the model's accept and
 * closes the dialog. The done override sends every other ending through the model's discard.
 */
#include "gui/wholeimage/TReduceBits.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {

void TReduceBits::registerIn(DialogRegistry& registry) {
  registry.add(kReduceBitsDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TReduceBits>(app, parent);
  });
}

TReduceBits::TReduceBits(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("ReduceBits"));
  setWindowTitle(QStringLiteral("Reduce Color Bits"));
  static const std::vector<ParamDecl> rows = pickRows("bits", {"dither", "noise", "levels"});
  binder_ = new ParamBinder(rows, this);

  auto* amounts = new QFormLayout;
  addFormRow(amounts, *binder_, "noise");
  addFormRow(amounts, *binder_, "levels");
  auto* right = new QVBoxLayout;
  right->addLayout(amounts);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(radioBox(*binder_, "dither", this));
  top->addLayout(right);

  const PreviewButtons buttons = makePreviewButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttonRow({buttons.apply, buttons.accept, buttons.discard}));

  loadBlock(*binder_, &WholeImageSettings::bits, model_.values);
  // Storing first makes the preview use what the controls show now, not the values from the last
  // Apply.
  connect(buttons.apply, &QPushButton::clicked, this, [this] {
    storeBlock(*binder_, &WholeImageSettings::bits, model_.values);
    model_.apply();
  });
  connect(buttons.accept, &QPushButton::clicked, this, [this] {
    storeBlock(*binder_, &WholeImageSettings::bits, model_.values);
    model_.accept();
    accept();
  });
  connect(buttons.discard, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

// accept() also comes through here, with Accepted, after the model's accept has run, so discard is
// skipped only on that path.
void TReduceBits::done(int result) {
  // "Discard", Esc and the close box all end here.
  if (result != QDialog::Accepted) model_.discard();
  QDialog::done(result);
}

}  // namespace q24
