#pragma once

#include <QDialog>

#include "core/pages/clipboard/PasteOptions.h"

class QButtonGroup;

namespace q24 {

// "Paste positioned": the clipboard picture at a corner or the centre of the
// target, opaque or with a transparent colour. The position is offered only
// when the sizes differ.
class TPastePositioned : public QDialog {
  Q_OBJECT
 public:
  explicit TPastePositioned(const PasteSizes& sizes, QWidget* parent = nullptr);

  PastePositionedChoice choice() const;

 private:
  QButtonGroup* transparency_ = nullptr;
  QButtonGroup* position_ = nullptr;
};

}  // namespace q24
