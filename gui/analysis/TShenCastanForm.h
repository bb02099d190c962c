#pragma once

#include <QDialog>
#include <memory>

#include "core/analysis/EdgePass.h"

class QPushButton;
class QStackedWidget;
class QWidget;

namespace q24 {

class App;
class DialogRegistry;
class ParamBinder;

// "Edge Detectors": the detector list, one option page per detector kind and
// the threshold group, which moves onto the page shown. Standalone it is
// dialog 27 and owns its model; embedded in the contour dialog it has no
// border and works on that dialog's model, whose buttons it reports.
class TShenCastanForm : public QDialog {
  Q_OBJECT
 public:
  // Standalone.
  explicit TShenCastanForm(App& app, QWidget* parent = nullptr);
  // Embedded: `model` belongs to the hosting dialog.
  TShenCastanForm(EdgeDialog& model, QWidget* parent);
  ~TShenCastanForm() override;

  static void registerIn(DialogRegistry& registry);
  static int pageOfDetector(int detector);

  // The controls' values into the model.
  void storeValues();
  void done(int result) override;

 signals:
  void applied();         // "Apply" ran
  void discarded();       // embedded "Discard"
  void acceptedByUser();  // embedded "Accept"

 private:
  void build();
  void showDetectorPage(int detector);

  std::unique_ptr<EdgeDialog> owned_;
  EdgeDialog& model_;
  ParamBinder* binder_ = nullptr;
  QStackedWidget* book_ = nullptr;
  QWidget* thresholdGroup_ = nullptr;
  QPushButton* defaultButton_ = nullptr;
};

}  // namespace q24
