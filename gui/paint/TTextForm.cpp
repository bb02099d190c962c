/*
 * Builds the text-tool dialog from the app's stored text settings and keeps edits in its widgets
 * and in a local font copy until OK. On OK, accept writes all of them back into app.strokes.text.
 * The font goes through the UI port's chooser and replaces only the local copy, so Cancel leaves
 * the stored font as it was. The constructor builds and lays out the widgets and wires OK and
 * Cancel. It then places the dialog at the mouse pointer, which needs the finished size.
 */
#include "gui/paint/TTextForm.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/paint/strokes/TextMask.h"
#include "gui/app/DialogRegistry.h"
#include "gui/paint/PaintWidgets.h"
#include "gui/paint/SpinTrack.h"

namespace q24 {

void TTextForm::registerIn(DialogRegistry& registry) {
  registry.add(kTextDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TTextForm>(app, parent);
  });
}

TTextForm::TTextForm(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("TextForm"));
  setWindowTitle(QStringLiteral("Edit Text"));
  const TextSettings& s = app_.strokes.text;
  // A local copy that changeFont edits and accept commits, so a font change is dropped when the
  // dialog is cancelled.
  font_ = s.font;

  text_ = new QLineEdit(s.text, this);
  text_->setObjectName(QStringLiteral("TextEdit"));
  text_->setMinimumWidth(280);
  fontLabel_ = new QLabel(fontDescription(font_), this);
  fontLabel_->setObjectName(QStringLiteral("LabFont"));
  auto* fontButton = new QPushButton(QStringLiteral("Change font"), this);
  fontButton->setObjectName(QStringLiteral("FontBtn"));
  // Enter in the text field is OK, never the font chooser.
  fontButton->setAutoDefault(false);
  connect(fontButton, &QPushButton::clicked, this, &TTextForm::changeFont);

  aliased_ = new QRadioButton(QStringLiteral("normal aliased text"), this);
  aliased_->setObjectName(QStringLiteral("PPnormal"));
  superSampled_ = new QRadioButton(QStringLiteral("super sampling antialias : "), this);
  superSampled_->setObjectName(QStringLiteral("PPsuper"));
  (s.superSampling ? superSampled_ : aliased_)->setChecked(true);
  superFactor_ = new QSpinBox(this);
  superFactor_->setObjectName(QStringLiteral("PPsuperEdit"));
  // The spin box clamps to 2..5, so a stored factor outside that range is shown clamped and is
  // saved clamped on OK.
  superFactor_->setRange(2, 5);
  superFactor_->setValue(s.superFactor);

  rotate_ = new QCheckBox(QStringLiteral("Rotate"), this);
  rotate_->setObjectName(QStringLiteral("PPRoto"));
  rotate_->setChecked(s.rotate);
  // The first name is given to the spin box and the second to the slider; the test shows that
  // moving the slider updates the spin box, which is what accept reads.
  angle_ = new SpinTrack("PPRotoEdit", "PPRoto_track", -360, 360, this);
  angle_->setValue(s.angle);

  auto* grid = new QGridLayout;
  grid->addWidget(text_, 0, 0, 1, 2);
  grid->addWidget(fontLabel_, 1, 0);
  grid->addWidget(fontButton, 1, 1);
  grid->addWidget(aliased_, 2, 0, 1, 2);
  grid->addWidget(superSampled_, 3, 0);
  grid->addWidget(superFactor_, 3, 1);
  grid->addWidget(rotate_, 4, 0);
  grid->addWidget(angle_, 4, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(dialogButtons(this, {{"OKbtn", "OK"}, {"CancelBtn", "Cancel"}}));
  // OK goes through this class's accept, which stores the settings before the dialog closes.
  connect(findChild<QPushButton*>(QStringLiteral("OKbtn")), &QPushButton::clicked, this,
          &TTextForm::accept);
  connect(findChild<QPushButton*>(QStringLiteral("CancelBtn")), &QPushButton::clicked, this,
          &QDialog::reject);
  // Placement comes last because it reads the dialog's laid-out height.
  placeAtPointer();
}

// At the pointer; moved up by its own height in the lower half of the screen.
void TTextForm::placeAtPointer() {
  // Gives the dialog its laid-out size before height() is read below.
  adjustSize();
  QPoint at = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(at);
  // Example: on a screen starting at y=0 with a height of 1080, a pointer at y=700 is past 540.
  // The top moves to 700 minus the dialog's height, so its bottom edge sits at the pointer. With
  // no screen under the pointer, the dialog stays at the pointer.
  if (screen && at.y() - screen->geometry().top() > screen->geometry().height() / 2)
    at.ry() -= height();
  move(at);
}

void TTextForm::changeFont() {
  // When the chooser returns no font, both the local font and the label stay unchanged.
  if (auto chosen = app_.ui().chooseFont(font_)) {
    font_ = *chosen;
    fontLabel_->setText(fontDescription(font_));
  }
}

// Copies each widget's state into the stored settings, then closes with Accepted. Return in the
// text field also ends here, because OK is the default button.
void TTextForm::accept() {
  TextSettings& s = app_.strokes.text;
  s.text = text_->text();
  s.superSampling = superSampled_->isChecked();
  s.superFactor = superFactor_->value();
  s.rotate = rotate_->isChecked();
  s.angle = angle_->value();
  s.font = font_;
  QDialog::accept();
}

}  // namespace q24
