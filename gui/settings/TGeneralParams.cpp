/*
 * Shows the general preferences in four tabs, built directly from the PreferencesModel table. Most
 * controls take their object name from the declared control name, which is how storeControls finds
 * them again. Folder edits reach the model on every change. The other controls are copied into the
 * model only when OK runs accept, which then calls model_.accept. registerIn registers a factory
 * that creates this dialog under kPreferencesDialog.
 */
#include "gui/settings/TGeneralParams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"

namespace q24 {
namespace {

QString latin1(const char* text) {
  return QString::fromLatin1(text);
}

// An unknown control name falls back to the first table row instead of failing.
const ParamDecl& rowOf(const char* control) {
  for (const ParamDecl& d : PreferencesModel::table())
    if (std::strcmp(d.control, control) == 0) return d;
  return PreferencesModel::table().front();
}

QLabel* captionOf(const ParamDecl& d, QWidget* parent) {
  return new QLabel(latin1(d.caption), parent);
}

QComboBox* comboFor(const ParamDecl& d, int index, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(latin1(d.control));
  for (const char* item : d.items) combo->addItem(latin1(item));
  combo->setCurrentIndex(index);
  return combo;
}

QSpinBox* spinFor(const ParamDecl& d, int value, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(latin1(d.control));
  spin->setRange(int(d.min), int(d.max));
  // QSpinBox clamps the value into the declared range.
  spin->setValue(value);
  return spin;
}

}  // namespace

void TGeneralParams::registerIn(DialogRegistry& registry) {
  registry.add(kPreferencesDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TGeneralParams>(app, parent);
  });
}

// model_ is built before the pages, which read their initial values from it.
TGeneralParams::TGeneralParams(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("GeneralParams"));
  setWindowTitle(QStringLiteral("General Program Parameters..."));

  auto* book = new QTabWidget(this);
  book->setObjectName(QStringLiteral("GenBook"));
  book->addTab(directoriesPage(), latin1(PreferencesModel::kPages[0]));
  book->addTab(fileFormatsPage(), latin1(PreferencesModel::kPages[1]));
  book->addTab(undoPage(), latin1(PreferencesModel::kPages[2]));
  book->addTab(miscPage(), latin1(PreferencesModel::kPages[3]));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  // Connected to this class's accept, so OK stores the controls before closing. Cancel only
  // rejects: folder edits have already reached model_, but model_.accept is never called.
  connect(ok, &QPushButton::clicked, this, &TGeneralParams::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(book);
  layout->addLayout(buttons);
}

QWidget* TGeneralParams::directoriesPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const int markSide = style()->pixelMetric(QStyle::PM_SmallIconSize);
  const QPixmap mark =
      style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(markSide, markSide);
  int row = 0;
  for (const PreferenceFolder& f : PreferencesModel::folders()) {
    // The folder tag indexes folderEdits_ and folderMarks_, so it must be below their size.
    const auto at = std::size_t(f.tag);
    grid->addWidget(new QLabel(latin1(f.caption), page), row++, 0, 1, 3);
    // The edit gets its text before textChanged is connected, so building the page does not push
    // the text back to the model.
    auto* edit = new QLineEdit(model_.folder(f.tag), page);
    edit->setObjectName(latin1(f.edit));
    edit->setMinimumWidth(320);
    auto* warning = new QLabel(page);
    warning->setObjectName(latin1(f.edit) + QStringLiteral("_mark"));
    warning->setPixmap(mark);
    warning->setFixedSize(markSide, markSide);
    auto* button = new QPushButton(QStringLiteral("..."), page);
    button->setObjectName(latin1(f.button));
    // Wide enough for "...." plus 16 pixels.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    grid->addWidget(edit, row, 0);
    grid->addWidget(warning, row, 1);
    grid->addWidget(button, row++, 2);
    folderEdits_[at] = edit;
    folderMarks_[at] = warning;

    // Every text change, typed or set after choosing a folder, updates the model and refreshes the
    // warning mark.
    connect(edit, &QLineEdit::textChanged, this, [this, tag = f.tag](const QString& text) {
      model_.setFolder(tag, text);
      markFolder(tag);
    });
    connect(button, &QPushButton::clicked, this, [this, tag = f.tag] {
      // setText fires textChanged, which stores the folder again and refreshes the mark.
      if (model_.chooseFolder(tag)) folderEdits_[std::size_t(tag)]->setText(model_.folder(tag));
    });
    // Runs after folderMarks_ is filled, because markFolder reads the mark from there.
    markFolder(f.tag);
  }
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* TGeneralParams::fileFormatsPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const ParamDecl& preview = rowOf("CheckBox1");
  auto* box = new QCheckBox(latin1(preview.caption), page);
  box->setObjectName(latin1(preview.control));
  // Any nonzero stored value shows as checked.
  box->setChecked(model_.value(preview.control) != 0);
  grid->addWidget(box, 0, 0, 1, 2);
  int row = 1;
  // These names must match table control names, both for rowOf and for storeControls.
  for (const char* control : {"GIFCombo", "BMPCombo", "PCXCombo"}) {
    const ParamDecl& d = rowOf(control);
    grid->addWidget(captionOf(d, page), row, 0);
    grid->addWidget(comboFor(d, int(model_.value(control)), page), row++, 1);
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* TGeneralParams::undoPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const ParamDecl& buffers = rowOf("UndoNumber");
  grid->addWidget(captionOf(buffers, page), 0, 0);
  grid->addWidget(spinFor(buffers, int(model_.value(buffers.control)), page), 0, 1);
  auto* note = new QLabel(PreferencesModel::undoBuffersNote(), page);
  note->setObjectName(QStringLiteral("UndoNumberNote"));
  grid->addWidget(note, 0, 2);
  const ParamDecl& strokes = rowOf("UndoStrokes");
  grid->addWidget(captionOf(strokes, page), 1, 0);
  grid->addWidget(spinFor(strokes, int(model_.value(strokes.control)), page), 1, 1);

  const ParamDecl& type = rowOf("UndoBMP");
  auto* group = new QButtonGroup(page);
  group->setObjectName(QStringLiteral("BufferTypeGroup"));
  const int chosen = int(model_.value(type.control));
  for (int i = 0; i < int(type.items.size()); ++i) {
    auto* radio = new QRadioButton(latin1(type.items[std::size_t(i)]), page);
    // The radios are named from kBufferTypeControls rather than the table row, so storeControls
    // reads this choice through the group instead. Ids equal item indices; if the stored value
    // matches no item, no radio is checked.
    radio->setObjectName(latin1(PreferencesModel::kBufferTypeControls[std::size_t(i)]));
    radio->setChecked(i == chosen);
    group->addButton(radio, i);
    grid->addWidget(radio, 2 + i, 0, 1, 3);
  }
  grid->setColumnStretch(3, 1);
  // The stretch row sits below the last radio button.
  grid->setRowStretch(2 + int(type.items.size()), 1);
  return page;
}

QWidget* TGeneralParams::miscPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const ParamDecl& recent = rowOf("RUFList_ed");
  grid->addWidget(captionOf(recent, page), 0, 0);
  grid->addWidget(spinFor(recent, int(model_.value(recent.control)), page), 0, 1);
  auto* note = new QLabel(PreferencesModel::recentFilesNote(), page);
  note->setObjectName(QStringLiteral("RUFNote"));
  note->setStyleSheet(QStringLiteral("color: red"));
  note->setWordWrap(true);
  grid->addWidget(note, 1, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(2, 1);
  return page;
}

void TGeneralParams::markFolder(int tag) {
  QLabel* mark = folderMarks_[std::size_t(tag)];
  // An empty warning means the folder is acceptable, and the mark is hidden.
  const QString warning = PreferencesModel::folderWarning(model_.folder(tag));
  mark->setToolTip(warning);
  // Hidden marks keep their place, so the fields do not jump.
  QSizePolicy policy = mark->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  mark->setSizePolicy(policy);
  mark->setVisible(!warning.isEmpty());
}

// Finds each table row's control by name anywhere in the dialog, trying check box, then combo box,
// then spin box. Rows with no such control, including the folders, are skipped.
void TGeneralParams::storeControls() {
  for (const ParamDecl& d : PreferencesModel::table()) {
    const QString name = latin1(d.control);
    if (auto* box = findChild<QCheckBox*>(name))
      model_.setValue(d.control, box->isChecked() ? 1 : 0);
    else if (auto* combo = findChild<QComboBox*>(name))
      model_.setValue(d.control, combo->currentIndex());
    else if (auto* spin = findChild<QSpinBox*>(name))
      model_.setValue(d.control, spin->value());
  }
  if (const auto* group = findChild<QButtonGroup*>(QStringLiteral("BufferTypeGroup")))
    model_.setValue(rowOf("UndoBMP").control, std::max(0, group->checkedId()));
}

// Controls go into the model first, then the model commits, then the dialog closes.
void TGeneralParams::accept() {
  storeControls();
  model_.accept();
  QDialog::accept();
}

}  // namespace q24
