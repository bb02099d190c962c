/*
 * Builds the widgets and layouts that the whole-image forms repeat. The rows are placed around a
 * ParamBinder's label and control, and the helpers give buttons fixed objectNames that the tests
 * look up.
 */
#include "gui/wholeimage/WholeImageFormParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/wholeimage/WholeImageOps.h"

namespace q24 {

// Each name is looked up in the table on its own, so the vector keeps the order of names and the
// form lays its rows out in that order.
std::vector<ParamDecl> pickRows(const char* batchName, std::initializer_list<const char*> names) {
  std::vector<ParamDecl> rows;
  for (const char* name : names) rows.push_back(wholeImageParam(batchName, name));
  return rows;
}

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // With autoDefault off, Enter in a field does not press whichever button last had focus. Only
  // makeOkCancel sets a default button.
  button->setAutoDefault(false);
  return button;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

QGroupBox* radioBox(const ParamBinder& binder, const char* name, QWidget* parent,
                    const QString& caption) {
  QString title = caption;
  // The group box carries the caption; the binder's own label stays unused.
  if (QLabel* label = binder.label(name)) {
    if (title.isEmpty()) title = label->text();
    label->hide();
  }
  auto* box = new QGroupBox(title, parent);
  // The box is named after its control with "Box" appended, so each box's name is unique as long
  // as the control names are.
  box->setObjectName(binder.control(name)->objectName() + QStringLiteral("Box"));
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(binder.control(name));
  return box;
}

void addFormRow(QFormLayout* form, const ParamBinder& binder, const char* name) {
  QWidget* control = binder.control(name);
  // A row without a label is added as one control spanning both columns.
  if (QLabel* label = binder.label(name))
    form->addRow(label, control);
  else
    form->addRow(control);
}

PreviewButtons makePreviewButtons(QWidget* parent) {
  return {makeButton(QStringLiteral("Apply"), "Apply_btn", parent),
          makeButton(QStringLiteral("Accept"), "Accept_btn", parent),
          makeButton(QStringLiteral("Discard"), "Discard_btn", parent)};
}

OkCancel makeOkCancel(QWidget* parent) {
  OkCancel buttons{makeButton(QStringLiteral("OK"), "OK_btn", parent),
                   makeButton(QStringLiteral("Cancel"), "Cancel_btn", parent)};
  // OK alone is the default, so Enter accepts. The preview dialogs have no default button, so
  // Enter never applies or accepts there.
  buttons.ok->setDefault(true);
  return buttons;
}

QString percentText(int value) {
  // For example, 30 gives "30%".
  return QString::number(value) + QLatin1Char('%');
}

}  // namespace q24
