/*
 * Builds the Draw panel: two lists (combine modes and colour sources), a two-button edit style
 * group, a bit-shift spin box and a "Wrap FH" check box. load() copies app_.paint.draw into the
 * widgets first. Only then are the change signals connected, each writing one field of that struct
 * directly, so filling the widgets does not write the same values back. There is no OK or Cancel;
 * every change is live.
 */
#include "gui/paint/TMenuDraw.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include "core/app/App.h"
#include "kernels/paint/ColourSources.h"
#include "kernels/paint/CombineModes.h"

namespace q24 {
namespace {

// Adds count items, item i being text(i), so row i stands for value i. Captureless lambdas convert
// to the function pointer.
QListWidget* choiceList(const char* name, int count, const char* (*text)(int), QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (int i = 0; i < count; ++i) list->addItem(QString::fromLatin1(text(i)));
  return list;
}

}  // namespace

TMenuDraw::TMenuDraw(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuDraw"));
  modes_ = choiceList(
      "Draw_LB1", kDrawCombineModes, [](int i) { return combineModeName(CombineMode(i)); }, this);
  sources_ = choiceList(
      "Draw_LB2", kColourSources, [](int i) { return colourSourceName(ColourSource(i)); }, this);

  auto* styleBox = new QGroupBox(QStringLiteral("Edit style"), this);
  auto* styleRow = new QVBoxLayout(styleBox);
  styleRow->setContentsMargins(6, 2, 6, 2);
  styleRow->setSpacing(1);
  style_ = new QButtonGroup(this);
  auto* normal = new QRadioButton(QStringLiteral("Normal"), styleBox);
  normal->setObjectName(QStringLiteral("Draw_rbt1"));
  auto* complement = new QRadioButton(QStringLiteral("Complement"), styleBox);
  complement->setObjectName(QStringLiteral("Draw_rbt2"));
  style_->addButton(normal, 0);
  style_->addButton(complement, 1);
  styleRow->addWidget(normal);
  styleRow->addWidget(complement);

  shift_ = new QSpinBox(this);
  shift_->setObjectName(QStringLiteral("Draw_ed1"));
  // The full int range, so any stored bitShift is shown without being clamped.
  shift_->setRange(INT_MIN, INT_MAX);
  wrap_ = new QCheckBox(QStringLiteral("Wrap FH"), this);
  wrap_->setObjectName(QStringLiteral("Draw_chk1"));
  auto* shiftRow = new QHBoxLayout;
  shiftRow->addWidget(new QLabel(QStringLiteral("Bit shifting"), this));
  shiftRow->addWidget(shift_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  layout->addWidget(modes_, 3);
  layout->addWidget(new QLabel(QStringLiteral("Color scheme"), this));
  layout->addWidget(sources_, 2);
  layout->addWidget(styleBox);
  layout->addLayout(shiftRow);
  layout->addWidget(wrap_);
  load();

  // The handlers hold a reference to app_'s draw block, so they write into the live settings.
  DrawOptions& d = app_.paint.draw;
  connect(modes_, &QListWidget::currentRowChanged, this,
          [&d](int row) { d.combineMode = std::max(0, row); });
  connect(sources_, &QListWidget::currentRowChanged, this,
          [&d](int row) { d.colourSource = std::max(0, row); });
  // idClicked fires only on user clicks, not on setChecked from load(); id 1 is Complement.
  connect(style_, &QButtonGroup::idClicked, this, [&d](int id) { d.complement = id == 1; });
  connect(shift_, &QSpinBox::valueChanged, this, [&d](int v) { d.bitShift = v; });
  connect(wrap_, &QCheckBox::toggled, this, [&d](bool on) { d.wrapFreeHand = on; });
}

void TMenuDraw::load() {
  const DrawOptions& d = app_.paint.draw;
  modes_->setCurrentRow(d.combineMode);
  sources_->setCurrentRow(d.colourSource);
  // Ids 0 and 1 were both added above, so button() finds a button for either value.
  style_->button(d.complement ? 1 : 0)->setChecked(true);
  shift_->setValue(d.bitShift);
  wrap_->setChecked(d.wrapFreeHand);
}

}  // namespace q24
