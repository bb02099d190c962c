/*
 * Dialog for the size and background of a new image. It is registered under kNewImageDialog so
 * that the registry can build it from the App. It opens with the width, height and colour index
 * remembered in app.newImage. On OK it hands the edited values to acceptNewImageDialog before
 * closing. Its two spin boxes and its button group hold all the state that accept() reads back.
 */
#include "gui/dialogs/TNewImage.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/pages/NewImage.h"
#include "gui/app/DialogRegistry.h"

namespace q24 {
namespace {

// Both spin boxes clamp to 2..9999, so a remembered width of 1 opens as 2, and one of 12000 opens
// as 9999.
constexpr int kMinSide = 2;
constexpr int kMaxSide = 9999;

// In the order of the background choice index.
constexpr const char* kBackgrounds[] = {"White", "Black", "Foreground color", "Background color"};

QSpinBox* sideEdit(const char* name, int value, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setRange(kMinSide, kMaxSide);
  edit->setValue(value);
  return edit;
}

}  // namespace

void TNewImage::registerIn(DialogRegistry& registry) {
  // The factory returns a unique_ptr, so the registry owns each dialog; every call builds a fresh
  // one from the App's current values.
  registry.add(kNewImageDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TNewImage>(app, parent);
  });
}

TNewImage::TNewImage(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("NewImage"));
  setWindowTitle(QStringLiteral("Create new image..."));

  width_ = sideEdit("WidthEdit", app.newImage.width, this);
  height_ = sideEdit("HeightEdit", app.newImage.height, this);
  auto* size = new QFormLayout;
  size->addRow(QStringLiteral("Width:"), width_);
  size->addRow(QStringLiteral("Height:"), height_);

  auto* group = new QGroupBox(QStringLiteral("Background"), this);
  group->setObjectName(QStringLiteral("BackgroundGroup"));
  auto* groupLayout = new QVBoxLayout(group);
  background_ = new QButtonGroup(this);
  // The array index is the button id, so checkedId() yields the background choice index directly,
  // 0 for "White" through 3 for "Background color".
  for (int i = 0; i < int(std::size(kBackgrounds)); ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kBackgrounds[i]), group);
    background_->addButton(radio, i);
    groupLayout->addWidget(radio);
  }
  // An index that has no button, such as -1 or 4, leaves every radio unchecked.
  if (QAbstractButton* chosen = background_->button(app.newImage.colorIndex))
    chosen->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(size);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // Fixing the size to the laid-out hint means the user cannot resize the dialog.
  setFixedSize(sizeHint());
}

void TNewImage::accept() {
  // With no radio checked, checkedId() is -1 and max turns it into 0, the first background. The
  // values reach the core before QDialog::accept closes the dialog.
  acceptNewImageDialog(app_, std::max(0, background_->checkedId()), width_->value(),
                       height_->value());
  QDialog::accept();
}

}  // namespace q24
