/*
 * Builds the Adjust panel from the binder's controls for adjustParams and keeps it in step with
 * app.actions.blocks.adjust. Each binder change is stored into the block, and a slider move is
 * redone through setAdjustAmount so the lock's rule applies. showBlock then reloads every control
 * and recomputes captions, value labels and whether the mode switch shows. The showing_ flag stops
 * the binder's own reload from re-entering changed.
 */
#include "gui/actions/TMenuAdjust.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/actions/adjust/AdjustAction.h"
#include "core/app/App.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// Binder names of the three sliders; index i is column i and amounts[i].
constexpr const char* kAmounts[] = {"amount1", "amount2", "amount3"};

}  // namespace

TMenuAdjust::TMenuAdjust(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuAdjust"));
  binder_ = new ParamBinder(adjustParams(), this);

  auto* sliders = new QGridLayout;
  sliders->setSpacing(2);
  // Each column holds a reset button on row 0, the slider on row 1 and its value label on row 2.
  for (int i = 0; i < 3; ++i) {
    resets_[std::size_t(i)] = new QPushButton(this);
    resets_[std::size_t(i)]->setObjectName(QStringLiteral("Adjust_btn%1").arg(i + 1));
    resets_[std::size_t(i)]->setToolTip(QStringLiteral("Reset to 0"));
    resets_[std::size_t(i)]->setFixedWidth(34);
    connect(resets_[std::size_t(i)], &QPushButton::clicked, this, [this, i] { resetSlider(i); });
    labels_[std::size_t(i)] = new QLabel(this);
    labels_[std::size_t(i)]->setObjectName(QStringLiteral("Adjust_lab%1").arg(i + 1));
    labels_[std::size_t(i)]->setAlignment(Qt::AlignCenter);
    sliders->addWidget(resets_[std::size_t(i)], 0, i, Qt::AlignHCenter);
    sliders->addWidget(binder_->control(kAmounts[i]), 1, i, Qt::AlignHCenter);
    sliders->addWidget(labels_[std::size_t(i)], 2, i, Qt::AlignHCenter);
  }
  // Only the slider row stretches, so the sliders take the spare height.
  sliders->setRowStretch(1, 1);

  auto* modes = new QHBoxLayout;
  modes->addWidget(binder_->control("maxMode"));
  modes->addStretch(1);
  modes->addWidget(binder_->control("lock"), 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  layout->addWidget(binder_->control("kind"), 2);
  layout->addLayout(modes);
  layout->addLayout(sliders, 3);

  // Filled from the block before the changed connection exists, so opening the panel writes
  // nothing back.
  showBlock();
  connect(binder_, &ParamBinder::changed, this, &TMenuAdjust::changed);
}

void TMenuAdjust::changed(const QString& name) {
  // Changes fired while showBlock reloads the binder are ignored, or each reload would store and
  // reload again.
  if (showing_) return;
  AdjustOptions& block = app_.actions.blocks.adjust;
  // store writes the slider's raw value into amounts. The old amounts are kept so that only
  // setAdjustAmount decides the result. With the lock on, moving one slider to 40 gives {40, 40,
  // 40}.
  const std::array<int, 3> before = block.amounts;
  binder_->store(&block);
  for (int i = 0; i < 3; ++i)
    if (name == QLatin1String(kAmounts[i])) {
      // The slider's new position, then the lock's rule over all three.
      const int moved = block.amounts[std::size_t(i)];
      block.amounts = before;
      setAdjustAmount(block, i, moved);
    }
  // Reloading shows the lock's effect on the sliders that were not moved.
  showBlock();
}

void TMenuAdjust::resetSlider(int slider) {
  resetAdjustAmount(app_.actions.blocks.adjust, slider);
  showBlock();
}

void TMenuAdjust::showBlock() {
  const AdjustOptions& block = app_.actions.blocks.adjust;
  showing_ = true;
  binder_->load(&block);
  showing_ = false;
  const std::array<const char*, 3> captions = adjustButtonCaptions(block.kind);
  for (std::size_t i = 0; i < 3; ++i) {
    resets_[i]->setText(QString::fromLatin1(captions[i]));
    labels_[i]->setText(adjustAmountText(block.kind, block.amounts[i]));
  }
  // The Current/Max switch is shown only for kinds where adjustShowsModes allows it.
  binder_->control("maxMode")->setVisible(adjustShowsModes(block.kind));
}

}  // namespace q24
