/*
 * Dialog for Paste Resized. It holds one radio group, whose ids are Interpolation values, above
 * the shared size rows and Paste/Cancel buttons. choice() turns the checked id back into an
 * Interpolation.
 */
#include "gui/dialogs/TPasteResized.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "gui/dialogs/PasteDialogParts.h"

namespace q24 {

using imaging::Interpolation;

TPasteResized::TPasteResized(const PasteSizes& sizes, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PasteResized"));
  setWindowTitle(QStringLiteral("Paste Resized"));

  interpolation_ = new QButtonGroup(this);
  QGroupBox* group =
      radioGroup(QStringLiteral("Interpolation type"), "InterpolationGroup",
                 {{"Nearest neighbour", "NearestRadio", int(Interpolation::Nearest)},
                  {"Cubic convolution", "CubicRadio", int(Interpolation::Cubic)},
                  {"Linear interpolation", "LinearRadio", int(Interpolation::Linear)},
                  {"Super-sampling", "SuperSamplingRadio", int(Interpolation::SuperSampling)}},
                 interpolation_, this);
  // Disabling only greys the radio out. Nearest stays checked, so a disabled super-sampling radio
  // is never the starting choice.
  interpolation_->button(int(Interpolation::SuperSampling))
      ->setEnabled(sizes.superSamplingOffered());
  // When the sizes are equal the group is hidden, and choice() returns Nearest unless code checks
  // another radio.
  group->setVisible(!sizes.equal());

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pasteSizeRows(sizes, this));
  layout->addWidget(group);
  layout->addWidget(pasteButtons(this));
  setFixedSize(sizeHint());
}

PasteResizedChoice TPasteResized::choice() const {
  const int id = interpolation_->checkedId();
  // An id of -1 means no radio is checked, and the result falls back to Nearest.
  return {id < 0 ? Interpolation::Nearest : Interpolation(id)};
}

}  // namespace q24
