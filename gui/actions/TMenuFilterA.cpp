/*
 * Builds the simple 3x3 filter panel on the leading filter declarations and keeps it in step with
 * the app's filter3x3 block. Binder edits are stored into the block unless showing_ is set.
 * Choosing a preset or user file, or saving, runs the core routine, and then showBlock reloads
 * every control from the block. showing_ is raised during that reload so the list and edit signals
 * it sets off neither store back nor choose again. A stacked widget switches between the preset
 * list and the user-file list, with the choice kept in userActive.
 */
#include "gui/actions/TMenuFilterA.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/actions/filter3x3/FilterAction.h"
#include "core/app/App.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {

TMenuFilterA::TMenuFilterA(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("MenuFilterA"));
  // Only the first kFilter3x3PanelRows declarations get controls here.
  binder_ = new ParamBinder(filter3x3Params().first(kFilter3x3PanelRows), this);

  auto* top = new QHBoxLayout;
  top->addStretch(1);
  // Position 0, the upper left neighbour on screen, is the grid's first edit.
  top->addWidget(binder_->control("k"));
  top->addStretch(1);
  auto* values = new QGridLayout;
  values->addWidget(binder_->label("bias"), 0, 0);
  values->addWidget(binder_->control("bias"), 0, 1);
  values->addWidget(binder_->label("div"), 1, 0);
  values->addWidget(binder_->control("div"), 1, 1);
  values->addWidget(binder_->control("wrap"), 2, 0, 1, 2);
  values->setColumnStretch(1, 1);

  auto* filters = new QPushButton(QStringLiteral("Filters"), this);
  filters->setObjectName(QStringLiteral("FilterA_btn1"));
  auto* user = new QPushButton(QStringLiteral("User"), this);
  user->setObjectName(QStringLiteral("FilterA_btn2"));
  auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
  saveButton->setObjectName(QStringLiteral("FilterA_btn3"));
  connect(filters, &QPushButton::clicked, this, [this] { showUserList(false); });
  connect(user, &QPushButton::clicked, this, [this] { showUserList(true); });
  connect(saveButton, &QPushButton::clicked, this, &TMenuFilterA::save);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(filters);
  buttons->addWidget(user);
  buttons->addWidget(saveButton);

  lists_ = new QStackedWidget(this);
  // Page 0 of the stack is the binder's preset list and page 1 the user-file list, and showBlock
  // and showUserList select by these indices.
  auto* presets = qobject_cast<QListWidget*>(binder_->control("preset"));
  lists_->addWidget(presets);
  userList_ = new QListWidget(lists_);
  userList_->setObjectName(QStringLiteral("FilterA_LB2"));
  lists_->addWidget(userList_);
  // Moving through the lists chooses, and so does a click on the current item.
  connect(presets, &QListWidget::currentRowChanged, this, &TMenuFilterA::presetChosen);
  connect(userList_, &QListWidget::currentRowChanged, this, &TMenuFilterA::userFileChosen);
  // currentRowChanged does not fire when the clicked row is already current, so a click re-chooses
  // that row explicitly.
  connect(presets, &QListWidget::itemClicked, this,
          [this, presets](QListWidgetItem* item) { presetChosen(presets->row(item)); });
  connect(userList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { userFileChosen(userList_->row(item)); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);
  layout->addLayout(top);
  layout->addLayout(values);
  layout->addWidget(binder_->control("kind"), 2);
  layout->addLayout(buttons);
  layout->addWidget(lists_, 4);

  // The user list is filled before showBlock, because showBlock selects userIndex only when it is
  // below the list's count.
  fillUserList();
  showBlock();
  connect(binder_, &ParamBinder::changed, this, [this] {
    // Without this guard, the loads made by showBlock would store each control back while the
    // others still hold old values.
    if (!showing_) binder_->store(&app_.actions.blocks.filter3x3);
  });
}

void TMenuFilterA::showBlock() {
  const Filter3x3Options& o = app_.actions.blocks.filter3x3;
  showing_ = true;
  binder_->load(&o);
  // An index at or past the count, e.g. 5 with three files, leaves the selection unchanged.
  if (o.userActive && o.userIndex < userList_->count()) userList_->setCurrentRow(o.userIndex);
  lists_->setCurrentIndex(o.userActive ? 1 : 0);
  showing_ = false;
}

void TMenuFilterA::showUserList(bool user) {
  // Only the flag and the visible page change, and nothing is chosen until a row is picked.
  app_.actions.blocks.filter3x3.userActive = user;
  lists_->setCurrentIndex(user ? 1 : 0);
}

void TMenuFilterA::fillUserList() {
  userList_->clear();
  userList_->addItems(filter3x3FileDescriptions(app_));
}

void TMenuFilterA::presetChosen(int row) {
  // A false result from the core call leaves the panel untouched. On success the block has
  // changed, so all controls are reloaded.
  if (showing_ || !chooseFilter3x3Preset(app_, row)) return;
  showBlock();
}

void TMenuFilterA::userFileChosen(int row) {
  if (showing_ || !chooseFilter3x3File(app_, row)) return;
  showBlock();
}

void TMenuFilterA::save() {
  // After the dialog the user list is rebuilt from the file descriptions, and then the block is
  // shown again.
  runFilter3x3SaveDialog(app_);
  fillUserList();
  showBlock();
}

}  // namespace q24
