/*
 * Builds the Draw panel from the Draw parameter declarations through a ParamBinder, which supplies
 * each labelled control; the constructor only arranges them. The binder is loaded once from the
 * Draw block and writes back into that same block on every change.
 */
#include "gui/actions/TMenuDraw.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/actions/draw/DrawAction.h"
#include "core/app/App.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {

TMenuDraw::TMenuDraw(App& app, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MenuDraw"));
  binder_ = new ParamBinder(drawParams(), this);

  // The complement choice gets a group box captioned with its declared label, and the label is
  // hidden so the caption is not shown twice.
  auto* styleBox = new QGroupBox(binder_->label("complement")->text(), this);
  binder_->label("complement")->hide();
  auto* styleLayout = new QVBoxLayout(styleBox);
  styleLayout->setContentsMargins(6, 2, 6, 2);
  styleLayout->addWidget(binder_->control("complement"));

  auto* shiftRow = new QHBoxLayout;
  shiftRow->addWidget(binder_->label("shift"));
  shiftRow->addWidget(binder_->control("shift"), 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  // The mode list takes stretch 3 and the source list 2, so extra height goes to them in that
  // ratio.
  layout->addWidget(binder_->control("mode"), 3);
  layout->addWidget(binder_->label("source"));
  layout->addWidget(binder_->control("source"), 2);
  layout->addWidget(styleBox);
  layout->addLayout(shiftRow);
  layout->addWidget(binder_->control("wrap"));

  void* block = drawBlock(app);
  binder_->load(block);
  // The block pointer is captured once, so every later store goes to the block that was loaded
  // here.
  connect(binder_, &ParamBinder::changed, this, [this, block] { binder_->store(block); });
}

}  // namespace q24
