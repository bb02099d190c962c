#pragma once

#include "core/settings/UserFiles.h"

#include <QString>
#include <QStringList>

namespace q24 {

// What the user-file save dialog shows and does, for one kind of file.
class UserSaveModel {
 public:
  // An unknown kind code gives an empty caption and extension, and nothing saves.
  UserSaveModel(UserFiles& files, int kindCode)
      : files_(files), kind_(findUserFileKind(kindCode)) {}

  QString caption() const;
  QString extension() const;
  // The kind's existing files, for the file-name combo box.
  QStringList fileNames() const { return kind_ ? files_.comboNames(kind_->code) : QStringList{}; }
  static QString initialFileName() { return QStringLiteral("MyFile"); }
  static QString initialDescription() { return QStringLiteral("user description"); }

  // The description of the file named by the combo text; "?" when there is none.
  QString descriptionFor(const QString& fileNameText) const;
  // Saves the current parameters under the name, then rescans the lists (also
  // after a failure, so the lists match the folder). CannotWrite puts the
  // system's reason in `reason` when asked.
  UserFiles::SaveResult accept(const QString& fileNameText, const QString& descriptionText,
                               QString* reason = nullptr);
  // What the dialog says when accept() did not save.
  QString failureMessage(UserFiles::SaveResult result, const QString& fileNameText,
                         const QString& reason) const;

 private:
  UserFiles& files_;
  const UserFileKind* kind_;
};

}  // namespace q24
