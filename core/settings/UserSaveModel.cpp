#include "core/settings/UserSaveModel.h"

namespace q24 {

QString UserSaveModel::caption() const {
  return kind_ ? QString::fromLatin1(kind_->saveCaption) : QString();
}

QString UserSaveModel::extension() const {
  return kind_ ? QString::fromLatin1(kind_->extension) : QString();
}

QString UserSaveModel::descriptionFor(const QString& fileNameText) const {
  if (kind_ == nullptr) return QLatin1String(UserFiles::kMissing);
  return files_.load(fileNameText, extension(), false);
}

UserFiles::SaveResult UserSaveModel::accept(const QString& fileNameText,
                                            const QString& descriptionText) {
  if (kind_ == nullptr) return UserFiles::SaveResult::CannotWrite;
  const UserFiles::SaveResult result = files_.save(fileNameText, descriptionText, extension());
  files_.scan();
  return result;
}

}  // namespace q24
