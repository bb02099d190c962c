/*
 * Saves the calling dialog's parameters as a named user file through UserSaveModel. The model is
 * built from App's user files and the kind in shell.userSaveKind, and it supplies the caption, the
 * list of existing names and the failure text. The combo lists the existing names, and editing the
 * name shows that file's stored description. OK hands the name and the description to the model.
 */
#include "gui/settings/TUserSave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"

namespace q24 {

void TUserSave::registerIn(DialogRegistry& registry) {
  registry.add(kUserSaveDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TUserSave>(app, parent);
  });
}

TUserSave::TUserSave(App& app, QWidget* parent)
    : QDialog(parent), model_(app.userFiles, app.shell.userSaveKind) {
  setObjectName(QStringLiteral("UserSave"));
  setWindowTitle(model_.caption());
  setFixedSize(kWidth, kHeight);

  fileName_ = new QComboBox(this);
  fileName_->setObjectName(QStringLiteral("FileName"));
  fileName_->setEditable(true);
  fileName_->addItems(model_.fileNames());
  // The initial name and description are set before the connection below, so the default
  // description is not replaced by a lookup of the default name.
  fileName_->setEditText(UserSaveModel::initialFileName());
  description_ = new QLineEdit(UserSaveModel::initialDescription(), this);
  description_->setObjectName(QStringLiteral("FilterName"));
  // From here on every change of the name shows that file's description.
  connect(fileName_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { description_->setText(model_.descriptionFor(text)); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKbtn"));
  // Enter presses OK.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancelbtn"));
  connect(ok, &QPushButton::clicked, this, &TUserSave::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("File name:"), this), 0, 0);
  grid->addWidget(fileName_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 1, 0);
  grid->addWidget(description_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
}

void TUserSave::accept() {
  const QString name = fileName_->currentText();
  QString reason;
  // On failure the model writes its explanation into reason, which goes into the warning text.
  const UserFiles::SaveResult result = model_.accept(name, description_->text(), &reason);
  // Only Saved closes the dialog; any other result leaves it open after the warning, so the name
  // can be changed and tried again.
  if (result == UserFiles::SaveResult::Saved) {
    QDialog::accept();
    return;
  }
  QMessageBox::warning(this, QStringLiteral("Quorvia_24"),
                       model_.failureMessage(result, name, reason));
}

}  // namespace q24
