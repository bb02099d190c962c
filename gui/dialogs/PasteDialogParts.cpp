/*
 * Builds the parts that both paste dialogs assemble: a form of four size labels, a Paste/Cancel
 * button box wired to the dialog's accept and reject, and a titled group of radio buttons
 * registered in a QButtonGroup that the caller owns. Each builder returns a new object, which the
 * caller places in its own layout. The object names set here are how tests find the controls. The
 * button ids given in RadioSpec are what choice() later reads back through checkedId().
 */
#include "gui/dialogs/PasteDialogParts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace q24 {
namespace {

// The object name lets a test find the label and compare its number, for example "ClipWidthLabel"
// showing "80".
QLabel* number(const char* objectName, int value, QWidget* parent) {
  auto* label = new QLabel(QString::number(value), parent);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

}  // namespace

QFormLayout* pasteSizeRows(const PasteSizes& sizes, QWidget* parent) {
  // Created without a parent; adding it to the dialog's layout gives that layout ownership.
  auto* rows = new QFormLayout;
  rows->addRow(QStringLiteral("Clipboard image width:"),
               number("ClipWidthLabel", sizes.clipboardWidth, parent));
  rows->addRow(QStringLiteral("Clipboard image height:"),
               number("ClipHeightLabel", sizes.clipboardHeight, parent));
  rows->addRow(QStringLiteral("Destination image width:"),
               number("DestWidthLabel", sizes.targetWidth, parent));
  rows->addRow(QStringLiteral("Destination image height:"),
               number("DestHeightLabel", sizes.targetHeight, parent));
  return rows;
}

QDialogButtonBox* pasteButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* paste = buttons->addButton(QStringLiteral("Paste"), QDialogButtonBox::AcceptRole);
  paste->setObjectName(QStringLiteral("PasteBtn"));
  // As the default button, Paste is what Enter presses in the dialog.
  paste->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  // Paste has AcceptRole, so pressing it ends the dialog as Accepted; the caller checks that
  // before reading choice().
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QGroupBox* radioGroup(const QString& title, const char* objectName,
                      std::initializer_list<RadioSpec> radios, QButtonGroup* buttons,
                      QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QVBoxLayout(group);
  for (const RadioSpec& spec : radios) {
    auto* radio = new QRadioButton(QString::fromLatin1(spec.text), group);
    radio->setObjectName(QString::fromLatin1(spec.objectName));
    // The spec's id, not its position, becomes the button id, so checkedId() returns the enum
    // value written in the spec.
    buttons->addButton(radio, spec.id);
    layout->addWidget(radio);
  }
  // The first button in the group is checked, so the group always starts with a choice; an empty
  // group has no button at index 0, and nothing is checked.
  if (QAbstractButton* first = buttons->buttons().value(0)) first->setChecked(true);
  return group;
}

}  // namespace q24
