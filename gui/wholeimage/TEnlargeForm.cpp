/*
 * Builds the canvas dialog, whose two halves work over one model. One half enlarges the canvas to
 * a new width and height, with the image placed at one of nine positions; the other cuts margins
 * off. A single ParamBinder serves the "canvas" and "cut" rows. Each edit goes through edited(),
 * which stores the controls, tells the model which field moved and redraws every control from the
 * model. Each half ends through finish(), which runs the matching model action and closes accepted
 * only when that action succeeds.
 */
#include "gui/wholeimage/TEnlargeForm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/app/Dialogs.h"
#include "core/wholeimage/WholeImageOps.h"
#include "gui/app/DialogRegistry.h"
#include "gui/wholeimage/WholeImageFormParts.h"

namespace q24 {
namespace {

// Side of a position icon, in pixels.
constexpr int kPositionIcon = 24;

// A frame with the image drawn in its corner, side or middle: where the image
// sits on the enlarged canvas (0 upper left .. 8 bottom right).
QIcon positionIcon(int tag, const QColor& ink) {
  QPixmap pixmap(kPositionIcon, kPositionIcon);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(ink);
  painter.drawRect(1, 1, kPositionIcon - 3, kPositionIcon - 3);
  constexpr int kImage = 8;
  // kStep is (24 - 6 - 8) / 2 = 5. So tag 4 (row 1, column 1) puts the 8-pixel square at 8,8, in
  // the middle, and tag 8 at 13,13, ending at 20 inside a frame drawn from 1 to 22.
  constexpr int kStep = (kPositionIcon - 6 - kImage) / 2;
  painter.fillRect(3 + (tag % 3) * kStep, 3 + (tag / 3) * kStep, kImage, kImage, ink);
  return QIcon(pixmap);
}

// Margin row names; a name's index here is the margin number passed to setMargin.
constexpr const char* kMarginNames[] = {"left", "right", "top", "bottom"};

}  // namespace

void TEnlargeForm::registerIn(DialogRegistry& registry) {
  registry.add(kEnlargeDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TEnlargeForm>(app, parent);
  });
}

TEnlargeForm::TEnlargeForm(App& app, QWidget* parent) : QDialog(parent), model_(app) {
  setObjectName(QStringLiteral("EnlargeForm"));
  setWindowTitle(QStringLiteral("Canvas actions..."));
  // Built once: the canvas and cut rows are joined into one list so a single binder serves both
  // groups.
  static const std::vector<ParamDecl> rows = [] {
    std::vector<ParamDecl> r = pickRows("canvas", {"width", "height", "ratio"});
    for (const ParamDecl& d : pickRows("cut", {"left", "right", "top", "bottom", "proportional"}))
      r.push_back(d);
    return r;
  }();
  binder_ = new ParamBinder(rows, this);
  // The minimums are the current image size, so the enlarge controls cannot ask for a smaller
  // canvas.
  static_cast<QSpinBox*>(binder_->control("width"))->setMinimum(model_.imageWidth());
  static_cast<QSpinBox*>(binder_->control("height"))->setMinimum(model_.imageHeight());

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(makeEnlargeGroup());
  layout->addWidget(makeCutGroup());

  // Both groups are built first, since showValues uses position_ and cut_. The change signal is
  // connected only afterwards, so the first fill runs no edited().
  showValues();
  connect(binder_, &ParamBinder::changed, this, &TEnlargeForm::edited);
  // A position click goes straight into the model, with no redraw of the other controls.
  connect(position_, &QButtonGroup::idClicked, this,
          [this](int tag) { model_.values.position = tag; });
  setFixedSize(sizeHint());
}

QWidget* TEnlargeForm::makeEnlargeGroup() {
  auto* group = new QGroupBox(QStringLiteral("Enlarge canvas parameters:"), this);
  group->setObjectName(QStringLiteral("EnlargeGroup"));
  auto* size = new QFormLayout;
  addFormRow(size, *binder_, "width");
  addFormRow(size, *binder_, "height");
  size->addRow(binder_->control("ratio"));
  auto* oneToOne = makeButton(QStringLiteral("1:1"), "Canvas11", group);
  auto* twice = makeButton(QStringLiteral("1->2"), "Canvas12", group);
  auto* sizeButtons = new QHBoxLayout;
  sizeButtons->addWidget(oneToOne);
  sizeButtons->addWidget(twice);
  sizeButtons->addStretch(1);
  connect(oneToOne, &QPushButton::clicked, this, [this] {
    model_.oneToOne();
    showValues();
  });
  connect(twice, &QPushButton::clicked, this, [this] {
    model_.doubleSize();
    showValues();
  });

  auto* positionBox = new QGroupBox(QStringLiteral("Image position"), group);
  positionBox->setObjectName(QStringLiteral("PositionGroup"));
  auto* grid = new QGridLayout(positionBox);
  grid->setSpacing(2);
  // Exclusive, so one position is checked at a time; each button's id is its tag.
  position_ = new QButtonGroup(this);
  position_->setExclusive(true);
  const QColor ink = palette().color(QPalette::ButtonText);
  const std::span<const char* const> names = canvasPositionNames();
  for (int tag = 0; tag < int(names.size()); ++tag) {
    auto* button = new QPushButton(positionBox);
    button->setObjectName(QString::fromLatin1(names[std::size_t(tag)]));
    button->setProperty("tag", tag);
    button->setCheckable(true);
    // Not auto-default, so Enter does not press a position button.
    button->setAutoDefault(false);
    button->setIcon(positionIcon(tag, ink));
    button->setIconSize(QSize(kPositionIcon, kPositionIcon));
    button->setFixedSize(kPositionIcon + 10, kPositionIcon + 10);
    position_->addButton(button, tag);
    // The row is tag / 3 and the column tag % 3, so tag 5 sits at row 1, column 2.
    grid->addWidget(button, tag / 3, tag % 3);
  }
  auto* positionRow = new QHBoxLayout;
  positionRow->addStretch(1);
  positionRow->addWidget(positionBox);
  positionRow->addStretch(1);

  enlarge_ = makeButton(QStringLiteral("Enlarge Canvas"), "Enlarge_btn", group);
  auto* cancel = makeButton(QStringLiteral("Cancel"), "Cancel_btn1", group);
  connect(enlarge_, &QPushButton::clicked, this, [this] { finish(false); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(group);
  layout->addLayout(size);
  layout->addLayout(sizeButtons);
  layout->addLayout(positionRow);
  layout->addStretch(1);
  layout->addLayout(buttonRow({enlarge_, cancel}));
  return group;
}

QWidget* TEnlargeForm::makeCutGroup() {
  auto* group = new QGroupBox(QStringLiteral("Cut margins parameters:"), this);
  group->setObjectName(QStringLiteral("CutGroup"));
  auto* margins = new QFormLayout;
  for (const char* name : kMarginNames) addFormRow(margins, *binder_, name);
  margins->addRow(binder_->control("proportional"));

  cut_ = makeButton(QStringLiteral("Cut Margins"), "Cut_btn", group);
  auto* cancel = makeButton(QStringLiteral("Cancel"), "Cancel_btn2", group);
  connect(cut_, &QPushButton::clicked, this, [this] { finish(true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(group);
  layout->addLayout(margins);
  layout->addStretch(1);
  layout->addLayout(buttonRow({cut_, cancel}));
  return group;
}

void TEnlargeForm::edited(const QString& name) {
  // The whole canvas block is stored before the model hears which field changed, so the setters
  // see the current values.
  storeBlock(*binder_, &WholeImageSettings::canvas, model_.values);
  if (name == QLatin1String("width")) {
    // The setter lets the model adjust the fields that depend on this one, and showValues then
    // displays them.
    model_.setWidth(model_.values.width);
  } else if (name == QLatin1String("height")) {
    model_.setHeight(model_.values.height);
  } else {
    // Margins are matched by name; which is their index in kMarginNames, 0 for left through 3 for
    // bottom.
    for (int which = 0; which < 4; ++which)
      if (name == QLatin1String(kMarginNames[which]))
        model_.setMargin(which, int(binder_->value(kMarginNames[which])));
  }
  showValues();
}

void TEnlargeForm::showValues() {
  showBlock(*binder_, &WholeImageSettings::canvas, model_.values);
  // A position with no button leaves the earlier check as it was.
  if (QAbstractButton* chosen = position_->button(model_.values.position)) chosen->setChecked(true);
  // Cut is enabled only while the model reports that a cut is possible.
  cut_->setEnabled(model_.canCut());
}

void TEnlargeForm::finish(bool cut) {
  storeBlock(*binder_, &WholeImageSettings::canvas, model_.values);
  // A failed action closes as rejected.
  if (cut ? model_.cut() : model_.enlarge())
    accept();
  else
    reject();
}

}  // namespace q24
