/*
 * Builds the pixel-shifting panel from the shift declarations through a ParamBinder, adding a 3x3
 * grid of arrow buttons beside the LR and UD offset controls. Binder edits are stored straight
 * into the shift block. An arrow click instead steps the block through shiftStep and then reloads
 * every control from it, which is how the shown offsets change.
 */
#include "gui/actions/TMenuShift.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/actions/shift/ShiftAction.h"
#include "core/app/App.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// The array is indexed by tag in row-major order, so tag / 3 is the row and tag % 3 the column.
// Tag 4 is the centre dot and tag 2 the upper right.
constexpr const char* kArrows[9] = {"↖", "↑", "↗", "←", "•", "→", "↙", "↓", "↘"};

}  // namespace

TMenuShift::TMenuShift(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuShift"));
  binder_ = new ParamBinder(shiftParams(), this);
  // The cast leaves any other control type as the binder built it. A double spin box steps by
  // quarters with two decimals, so 2.75 is reachable.
  if (auto* scale = qobject_cast<QDoubleSpinBox*>(binder_->control("bumpScale"))) {
    scale->setSingleStep(0.25);
    scale->setDecimals(2);
  }

  auto* arrows = new QGridLayout;
  arrows->setSpacing(1);
  for (int tag = 0; tag < 9; ++tag) {
    auto* button = new QPushButton(QString::fromUtf8(kArrows[tag]), this);
    button->setObjectName(QStringLiteral("Shift_btn%1").arg(tag));
    button->setFixedSize(26, 24);
    // The tag is captured by value, so each button passes its own index.
    connect(button, &QPushButton::clicked, this, [this, tag] { shiftClick(tag); });
    arrows->addWidget(button, tag / 3, tag % 3);
  }
  auto* offsets = new QGridLayout;
  offsets->addWidget(new QLabel(QStringLiteral("LR:"), this), 0, 0);
  offsets->addWidget(binder_->control("lr"), 0, 1);
  offsets->addWidget(new QLabel(QStringLiteral("UD:"), this), 1, 0);
  offsets->addWidget(binder_->control("ud"), 1, 1);
  auto* direction = new QHBoxLayout;
  direction->addLayout(arrows);
  direction->addSpacing(8);
  direction->addLayout(offsets);
  direction->addStretch(1);

  // As with complement in the Draw panel, the group box takes the label's caption and the label
  // itself is hidden.
  auto* zero = new QGroupBox(binder_->label("zeroGradient")->text(), this);
  binder_->label("zeroGradient")->hide();
  auto* zeroLayout = new QVBoxLayout(zero);
  zeroLayout->setContentsMargins(6, 2, 6, 2);
  zeroLayout->addWidget(binder_->control("zeroGradient"));

  auto* edits = new QGridLayout;
  edits->addWidget(binder_->label("bitShift"), 0, 0);
  edits->addWidget(binder_->control("bitShift"), 0, 1);
  edits->addWidget(binder_->label("bumpScale"), 1, 0);
  edits->addWidget(binder_->control("bumpScale"), 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  layout->addWidget(binder_->control("mode"), 3);
  layout->addWidget(binder_->control("complement"));
  layout->addLayout(edits);
  layout->addLayout(direction);
  layout->addWidget(zero);

  void* block = shiftBlock(app);
  binder_->load(block);
  // ShiftChange: every edit goes straight into the block.
  connect(binder_, &ParamBinder::changed, this, [this, block] { binder_->store(block); });
}

void TMenuShift::shiftClick(int tag) {
  shiftStep(app_.actions.blocks.shift, tag);
  // The reload is what brings the stepped offsets onto the controls.
  binder_->load(&app_.actions.blocks.shift);
}

}  // namespace q24
