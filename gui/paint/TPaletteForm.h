#pragma once

#include <QDialog>

#include "core/paint/palette/GradientDialog.h"

class QLabel;

namespace q24 {

class App;
class PaletteGrid;

// "Edit Palette": records 0..255 as a 16 x 16 grid of squares. A click selects
// a square, a double click changes its colour; OK copies the colours back.
class TPaletteForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPaletteForm(App& app, QWidget* parent = nullptr);

  const PaletteEditor& editor() const { return editor_; }
  void accept() override;

 private:
  void showSelection();

  App& app_;
  PaletteEditor editor_;
  PaletteGrid* grid_ = nullptr;
  QLabel* index_ = nullptr;
  QLabel* rgb_ = nullptr;
};

}  // namespace q24
