/*
 * Backs the user-file save dialog for one kind of file. The kind record is looked up once, at
 * construction, and gives the caption and extension. Descriptions, saving and list refreshes all
 * go through the shared UserFiles object. A null kind makes each accessor return empty text or the
 * missing marker, and makes accept() refuse with CannotWrite. After accept(), failureMessage()
 * turns its result and reason into the dialog's text.
 */
#include "core/settings/UserSaveModel.h"

namespace q24 {

QString UserSaveModel::caption() const {
  return kind_ ? QString::fromLatin1(kind_->saveCaption) : QString();
}

QString UserSaveModel::extension() const {
  return kind_ ? QString::fromLatin1(kind_->extension) : QString();
}

QString UserSaveModel::descriptionFor(const QString& fileNameText) const {
  // Without a kind there is no extension to look up, so the missing marker is returned at once.
  if (kind_ == nullptr) return QLatin1String(UserFiles::kMissing);
  return files_.load(fileNameText, extension(), false);
}

UserFiles::SaveResult UserSaveModel::accept(const QString& fileNameText,
                                            const QString& descriptionText, QString* reason) {
  if (kind_ == nullptr) {
    if (reason) *reason = QStringLiteral("no kind of user file was given");
    return UserFiles::SaveResult::CannotWrite;
  }
  const UserFiles::SaveResult result =
      files_.save(fileNameText, descriptionText, extension(), reason);
  // The rescan runs before the result is returned, so fileNames() already lists a newly saved
  // name.
  files_.scan();
  return result;
}

QString UserSaveModel::failureMessage(UserFiles::SaveResult result, const QString& fileNameText,
                                      const QString& reason) const {
  switch (result) {
    case UserFiles::SaveResult::Saved:
      // Saved has no message and falls through to the empty string at the end.
      break;
    case UserFiles::SaveResult::BadName:
      return QStringLiteral("\"%1\" cannot be used as a file name.").arg(fileNameText);
    case UserFiles::SaveResult::CannotWrite:
      // The combo text is trimmed here, so " Sepia " with extension ".C44" reads Sepia.C44. An
      // empty reason reads "unknown reason".
      return QStringLiteral("The file \"%1%2\" could not be written in %3: %4.")
          .arg(fileNameText.trimmed(), extension(), files_.directory(),
               reason.isEmpty() ? QStringLiteral("unknown reason") : reason);
  }
  return {};
}

}  // namespace q24
