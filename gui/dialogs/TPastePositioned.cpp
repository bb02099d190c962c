/*
 * Dialog for Paste positioned. It holds two radio groups, whose ids are PasteTransparency and
 * PastePosition values, above the shared size rows and Paste/Cancel buttons. After the dialog is
 * accepted, the caller reads choice(), which turns each group's checked id back into its enum.
 */
#include "gui/dialogs/TPastePositioned.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "gui/dialogs/PasteDialogParts.h"

namespace q24 {

TPastePositioned::TPastePositioned(const PasteSizes& sizes, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PastePositioned"));
  setWindowTitle(QStringLiteral("Paste positioned"));

  // Parented to the dialog; radioGroup only adds the radios to it and checks the first.
  transparency_ = new QButtonGroup(this);
  QGroupBox* transparency =
      radioGroup(QStringLiteral("Transparency"), "TransparencyGroup",
                 {{"None", "NoneRadio", int(PasteTransparency::None)},
                  {"Background", "BackgroundRadio", int(PasteTransparency::Background)},
                  {"Auto", "AutoRadio", int(PasteTransparency::Auto)}},
                 transparency_, this);

  position_ = new QButtonGroup(this);
  QGroupBox* position =
      radioGroup(QStringLiteral("Canvas position"), "PositionGroup",
                 {{"Top-left corner", "TopLeftRadio", int(PastePosition::TopLeft)},
                  {"Top-right corner", "TopRightRadio", int(PastePosition::TopRight)},
                  {"Bottom-left corner", "BottomLeftRadio", int(PastePosition::BottomLeft)},
                  {"Bottom-right corner", "BottomRightRadio", int(PastePosition::BottomRight)},
                  {"Centered", "CenteredRadio", int(PastePosition::Centered)}},
                 position_, this);
  // When the sizes are equal the position group is hidden. choice() still reports its checked
  // radio, which is TopLeft unless code changes it.
  position->setVisible(!sizes.equal());

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pasteSizeRows(sizes, this));
  layout->addWidget(transparency);
  layout->addWidget(position);
  layout->addWidget(pasteButtons(this));
  setFixedSize(sizeHint());
}

PastePositionedChoice TPastePositioned::choice() const {
  const int transparency = transparency_->checkedId();
  const int position = position_->checkedId();
  // checkedId is -1 only when no radio is checked. Then the result falls back to None and TopLeft,
  // the values of the first radios.
  return {transparency < 0 ? PasteTransparency::None : PasteTransparency(transparency),
          position < 0 ? PastePosition::TopLeft : PastePosition(position)};
}

}  // namespace q24
