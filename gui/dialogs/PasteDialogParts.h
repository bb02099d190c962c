#pragma once

#include <QString>
#include <initializer_list>

#include "core/pages/clipboard/PasteOptions.h"

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QWidget;

namespace q24 {

// What the two placing dialogs share: the four size labels, the radio groups
// and the "Paste" / "Cancel" buttons.
QFormLayout* pasteSizeRows(const PasteSizes& sizes, QWidget* parent);
QDialogButtonBox* pasteButtons(QDialog* dialog);

struct RadioSpec {
  const char* text;
  const char* objectName;
  int id;
};
// A titled group of radio buttons, the first one checked; the buttons join
// `buttons` under their ids.
QGroupBox* radioGroup(const QString& title, const char* objectName,
                      std::initializer_list<RadioSpec> radios, QButtonGroup* buttons,
                      QWidget* parent);

}  // namespace q24
