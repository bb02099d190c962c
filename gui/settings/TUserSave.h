#pragma once

#include <QDialog>

#include "core/settings/UserSaveModel.h"

class QComboBox;
class QLineEdit;

namespace q24 {

class App;
class DialogRegistry;

// Saves the calling dialog's parameters as a user file of the kind the core
// names (shell.userSaveKind). A failed save is reported and the dialog stays.
class TUserSave : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 294;
  static constexpr int kHeight = 153;

  TUserSave(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void accept() override;

 private:
  UserSaveModel model_;
  QComboBox* fileName_ = nullptr;
  QLineEdit* description_ = nullptr;
};

}  // namespace q24
