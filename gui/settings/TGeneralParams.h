#pragma once

#include <QDialog>

#include <array>

#include "core/settings/PreferencesModel.h"

class QLabel;
class QLineEdit;

namespace q24 {

class App;
class DialogRegistry;

// "General Program Parameters...": folders, image-file versions, undo buffers
// and the recent-file count over core/settings/PreferencesModel. A folder
// button stores its folder at once; OK stores everything else.
class TGeneralParams : public QDialog {
  Q_OBJECT
 public:
  explicit TGeneralParams(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  QWidget* directoriesPage();
  QWidget* fileFormatsPage();
  QWidget* undoPage();
  QWidget* miscPage();
  // The field's warning mark follows its text.
  void markFolder(int tag);
  // The controls into the model.
  void storeControls();

  PreferencesModel model_;
  std::array<QLineEdit*, PreferencesModel::kFolderCount> folderEdits_{};
  std::array<QLabel*, PreferencesModel::kFolderCount> folderMarks_{};
};

}  // namespace q24
