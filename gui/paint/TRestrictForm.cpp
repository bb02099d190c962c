/*
 * Builds the "Color restrictions ..." dialog: one radio button per restriction mode, an epsilon
 * slider with its label, and swatches for the low and high range colours. load() copies app_'s
 * restriction settings and range colours into the widgets at construction and after Default. The
 * swatches write into app_.colors as soon as a colour is picked, while mode and epsilon reach app_
 * only through acceptRestrictions on OK. Cancel closes without storing them.
 */
#include "gui/paint/TRestrictForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/paint/PaintDialogs.h"
#include "core/paint/PaintSettings.h"
#include "gui/app/ColorSwatch.h"
#include "gui/app/DialogRegistry.h"
#include "gui/paint/PaintWidgets.h"
#include "kernels/paint/Restriction.h"

namespace q24 {

void TRestrictForm::registerIn(DialogRegistry& registry) {
  registry.add(kRestrictDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TRestrictForm>(app, parent);
  });
}

TRestrictForm::TRestrictForm(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("RestrictForm"));
  setWindowTitle(QStringLiteral("Color restrictions ..."));

  auto* group = new QGroupBox(this);
  auto* list = new QVBoxLayout(group);
  list->setSpacing(2);
  modes_ = new QButtonGroup(this);
  // One radio per mode, its button id and its "Rest<mode>" object name both equal to the mode
  // number.
  for (int mode = 0; mode < kRestrictionModes; ++mode) {
    auto* radio = new QRadioButton(restrictionCaption(mode), group);
    radio->setObjectName(QStringLiteral("Rest%1").arg(mode));
    modes_->addButton(radio, mode);
    list->addWidget(radio);
  }

  epsilon_ = new QSlider(Qt::Horizontal, this);
  epsilon_->setObjectName(QStringLiteral("TrackEpsi"));
  epsilon_->setRange(0, 128);
  epsilonLabel_ = new QLabel(this);
  epsilonLabel_->setObjectName(QStringLiteral("LabEpsi"));
  // The label follows the slider while it moves.
  connect(epsilon_, &QSlider::valueChanged, this,
          [this](int v) { epsilonLabel_->setText(QStringLiteral("Epsilon: %1").arg(v)); });

  low_ = colourSwatch("ColorLow", this);
  high_ = colourSwatch("ColorHigh", this);
  connect(low_, &ColorSwatch::pressed, this, [this] { pickRangeColour(false); });
  connect(high_, &ColorSwatch::pressed, this, [this] { pickRangeColour(true); });
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(QStringLiteral("Low:"), this));
  range->addWidget(low_);
  range->addWidget(new QLabel(QStringLiteral("High:"), this));
  range->addWidget(high_);
  range->addStretch(1);

  auto* buttons =
      dialogButtons(this, {{"OKbtn", "OK"}, {"DefBtn", "Default"}, {"CancelBtn", "Cancel"}});
  // Bound to this class's accept, which stores mode and epsilon before closing.
  connect(findChild<QPushButton*>(QStringLiteral("OKbtn")), &QPushButton::clicked, this,
          &TRestrictForm::accept);
  connect(findChild<QPushButton*>(QStringLiteral("DefBtn")), &QPushButton::clicked, this, [this] {
    // Resets app_'s stored restrictions and range colours (the test sees restrictLow become 0),
    // then reshows them.
    resetRestrictions(app_);
    load();
  });
  connect(findChild<QPushButton*>(QStringLiteral("CancelBtn")), &QPushButton::clicked, this,
          &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(epsilonLabel_);
  layout->addWidget(epsilon_);
  layout->addLayout(range);
  layout->addLayout(buttons);
  load();
}

void TRestrictForm::load() {
  // button() is null for a mode with no radio; then no button changes.
  if (QAbstractButton* b = modes_->button(app_.paint.restriction.mode)) b->setChecked(true);
  epsilon_->setValue(app_.paint.restriction.epsilon);
  // Set explicitly because setValue emits valueChanged only on a change, so an unchanged epsilon
  // would leave the label blank.
  epsilonLabel_->setText(QStringLiteral("Epsilon: %1").arg(epsilon_->value()));
  low_->setColor(qColorOf(app_.colors.restrictLow));
  high_->setColor(qColorOf(app_.colors.restrictHigh));
}

void TRestrictForm::pickRangeColour(bool high) {
  // Picks straight into app_'s colour, so the choice stays even if the dialog is cancelled; the
  // swatch changes only on success.
  ColorRecord& colour = high ? app_.colors.restrictHigh : app_.colors.restrictLow;
  if (pickDialogColour(app_, colour)) (high ? high_ : low_)->setColor(qColorOf(colour));
}

void TRestrictForm::accept() {
  // checkedId() is -1 when no radio is checked; max() stores mode 0 then.
  acceptRestrictions(app_, std::max(0, modes_->checkedId()), epsilon_->value());
  QDialog::accept();
}

}  // namespace q24
