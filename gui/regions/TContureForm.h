#pragma once

#include <QDialog>

#include "core/regions/ContourDialog.h"

class QGroupBox;
class QLabel;

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;
class TShenCastanForm;

// "Contour Setup ...": the note, the contour preview, the three contour
// settings and, below, the edge detector panel whose "Apply" makes the
// contour.
class TContureForm : public QDialog {
  Q_OBJECT
 public:
  explicit TContureForm(App& app, QWidget* parent = nullptr);
  static void registerIn(DialogRegistry& registry);

  void done(int result) override;

 private:
  void drawContourPreview();

  App& app_;
  ContourDialog model_;
  ParamBinder* binder_ = nullptr;
  QGroupBox* previewBox_ = nullptr;
  QLabel* preview_ = nullptr;
  TShenCastanForm* edges_ = nullptr;
};

}  // namespace q24
