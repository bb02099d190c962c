#pragma once

#include <QDialog>

#include "core/pages/clipboard/PasteOptions.h"

class QButtonGroup;

namespace q24 {

// "Paste Resized": the clipboard picture stretched onto the target, by the
// chosen interpolation. The choice is offered only when the sizes differ,
// and "Super-sampling" only when shrinking.
class TPasteResized : public QDialog {
  Q_OBJECT
 public:
  explicit TPasteResized(const PasteSizes& sizes, QWidget* parent = nullptr);

  PasteResizedChoice choice() const;

 private:
  QButtonGroup* interpolation_ = nullptr;
};

}  // namespace q24
