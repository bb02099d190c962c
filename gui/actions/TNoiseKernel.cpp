/*
 * Dialog that edits the noise kernel's width, height and square setting through a model built on
 * the app, and registers itself in the dialog registry under kNoiseKernelDialog. Each control
 * change goes to model_, and then showModel redraws all three controls from the model under
 * showing_ so those redraws do not feed back. OK calls model_.accept() before closing, while
 * Cancel rejects without it.
 */
#include "gui/actions/TNoiseKernel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "kernels/actions/NoiseTexture.h"

namespace q24 {
namespace {

QSpinBox* sizeEdit(const char* name, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // Both edits share the kernel's size bounds.
  edit->setRange(kNoiseKernelMin, kNoiseKernelMax);
  return edit;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

void TNoiseKernel::registerIn(DialogRegistry& registry) {
  // The factory builds a new dialog on each call, owned by the returned unique_ptr.
  registry.add(kNoiseKernelDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TNoiseKernel>(app, parent);
  });
}

TNoiseKernel::TNoiseKernel(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("NoiseKernel"));
  setWindowTitle(QStringLiteral("Noise kernel..."));
  width_ = sizeEdit("KernelWidth", this);
  height_ = sizeEdit("KernelHeight", this);
  square_ = new QCheckBox(QStringLiteral("Square kernel"), this);
  square_->setObjectName(QStringLiteral("SquareKernel"));

  auto* sizes = new QFormLayout;
  sizes->addRow(QStringLiteral("Width"), width_);
  sizes->addRow(QStringLiteral("Height"), height_);
  sizes->addRow(square_);

  QPushButton* ok = button("OKBtn", QStringLiteral("OK"), this);
  QPushButton* cancel = button("CancelBtn", QStringLiteral("Cancel"), this);
  QPushButton* standard = button("DefaultBtn", QStringLiteral("Default"), this);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(standard);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sizes);
  layout->addLayout(buttons);

  showModel();
  connect(width_, &QSpinBox::valueChanged, this, [this](int v) {
    if (showing_) return;
    model_.setWidth(v);
    // Redrawing after setWidth shows any height the model changed along with it, e.g. 64 x 64
    // while square is on.
    showModel();
  });
  connect(height_, &QSpinBox::valueChanged, this, [this](int v) {
    if (showing_) return;
    model_.setHeight(v);
    showModel();
  });
  connect(square_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    model_.setSquare(on);
    // Setting the current width again makes the model apply the square rule at once, so 64 x 10
    // becomes 64 x 64.
    if (on) model_.setWidth(model_.width());
    showModel();
  });
  connect(standard, &QPushButton::clicked, this, [this] {
    // Default resets the model, and the controls are redrawn from it.
    model_.useDefault();
    showModel();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.accept();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog is fixed at its layout's size hint once all controls exist.
  setFixedSize(sizeHint());
}

void TNoiseKernel::showModel() {
  // Each setValue and setChecked here emits its signal, and this flag makes the connected slots
  // return early.
  showing_ = true;
  width_->setValue(model_.width());
  height_->setValue(model_.height());
  square_->setChecked(model_.square());
  showing_ = false;
}

}  // namespace q24
