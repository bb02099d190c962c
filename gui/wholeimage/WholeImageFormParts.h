#pragma once

#include <QSignalBlocker>
#include <QString>
#include <initializer_list>
#include <vector>

#include "core/settings/ParamDecl.h"
#include "core/wholeimage/WholeImageSettings.h"
#include "gui/settings/ParamBinder.h"

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace q24 {

// Pieces the Image menu's forms share.

// Rows of an operation's table by name, in the order given. A form binds
// only the rows it shows as made: the batch-only background colour and the
// rows it draws itself stay out. Keep the result in a static: the binder
// points into it.
std::vector<ParamDecl> pickRows(const char* batchName, std::initializer_list<const char*> names);

// The tables address their fields from a whole WholeImageSettings record; a
// model holds only its own block. These carry the block through one.
template <class Block>
void loadBlock(ParamBinder& binder, Block WholeImageSettings::*member, const Block& values) {
  WholeImageSettings all;
  all.*member = values;
  binder.load(&all);
}

template <class Block>
void storeBlock(const ParamBinder& binder, Block WholeImageSettings::*member, Block& values) {
  WholeImageSettings all;
  all.*member = values;
  binder.store(&all);
  values = all.*member;
}

// The same without reporting the values as changes: what a handler changed
// goes back to the controls without running the handlers again.
template <class Block>
void showBlock(ParamBinder& binder, Block WholeImageSettings::*member, const Block& values) {
  const QSignalBlocker quiet(&binder);
  loadBlock(binder, member, values);
}

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent);

// A row of buttons pushed to the right.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

// A group box around a row's radio buttons, captioned with `caption` or else
// with the row's own caption.
QGroupBox* radioBox(const ParamBinder& binder, const char* name, QWidget* parent,
                    const QString& caption = {});

// The row's label and control as one line of a form layout.
void addFormRow(QFormLayout* form, const ParamBinder& binder, const char* name);

// "Apply", "Accept" and "Discard" of the dialogs that preview in the image.
struct PreviewButtons {
  QPushButton* apply;
  QPushButton* accept;
  QPushButton* discard;
};
PreviewButtons makePreviewButtons(QWidget* parent);

// "OK" and "Cancel".
struct OkCancel {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancel makeOkCancel(QWidget* parent);

QString percentText(int value);

}  // namespace q24
