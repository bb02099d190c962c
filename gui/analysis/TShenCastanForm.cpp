/*
 * Builds the edge-detector form: a detector list beside a stack of five option pages, plus a
 * threshold group that moves onto whichever page the chosen detector uses, and Apply, Accept and
 * Discard buttons. Every control comes from a ParamBinder over edgeParams(). build() loads the
 * model's values into the controls, and storeValues() writes them back before Apply, the default
 * threshold, and done(). Standalone, the form owns its EdgeDialog and closes it in done().
 * Embedded (owned_ null), it only emits signals and leaves the hosting dialog to act.
 */
#include "gui/analysis/TShenCastanForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "gui/app/DialogRegistry.h"
#include "gui/settings/ParamBinder.h"

namespace q24 {
namespace {

// Pages take stack indexes in call order, so build() must create Page1 to Page5 in the order that
// pageOfDetector() counts.
QWidget* page(const char* name, QStackedWidget* book) {
  auto* w = new QWidget(book);
  w->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->setSpacing(2);
  book->addWidget(w);
  return w;
}

// A spin edit under its label, as the narrow option pages show them.
void addLabelled(QVBoxLayout* layout, ParamBinder* binder, const char* name) {
  if (QLabel* label = binder->label(name)) layout->addWidget(label);
  layout->addWidget(binder->control(name), 0, Qt::AlignLeft);
}

// The static_cast relies on every page having been made by page(), which always installs a
// QVBoxLayout.
QVBoxLayout* layoutOf(QWidget* w) {
  return static_cast<QVBoxLayout*>(w->layout());
}

}  // namespace

void TShenCastanForm::registerIn(DialogRegistry& registry) {
  registry.add(kEdgeDetectorDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TShenCastanForm>(app, parent);
  });
}

// Detector 0 (or below) maps to index 0 (Page1), detectors 1 to 5 share index 1 (Page2), and 6, 7
// and 8 map to indexes 2, 3 and 4.
int TShenCastanForm::pageOfDetector(int detector) {
  if (detector <= 0) return 0;
  if (detector <= 5) return 1;
  return detector - 4;  // 6 -> Page3, 7 -> Page4, 8 -> Page5
}

// owned_ is declared before model_, so the unique_ptr is filled before the reference binds to
// *owned_.
TShenCastanForm::TShenCastanForm(App& app, QWidget* parent)
    : QDialog(parent),
      owned_(std::make_unique<EdgeDialog>(app, EdgeDialogMode::Standalone)),
      model_(*owned_) {
  build();
}

// owned_ stays null here, and the button handlers and done() test it to choose between closing and
// emitting signals.
TShenCastanForm::TShenCastanForm(EdgeDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  // A child panel of the hosting dialog, not a window of its own.
  setWindowFlags(Qt::Widget);
  build();
}

TShenCastanForm::~TShenCastanForm() = default;

void TShenCastanForm::build() {
  setObjectName(QStringLiteral("ShenCastanForm"));
  setWindowTitle(QStringLiteral("Edge Detectors"));
  binder_ = new ParamBinder(edgeParams(), this);

  auto* list = binder_->control("detector");
  list->setFixedWidth(124);

  book_ = new QStackedWidget(this);
  book_->setObjectName(QStringLiteral("EdgeBook"));
  QWidget* isef = page("Page1", book_);
  // Page2 gets no controls of its own; only the threshold group lands on it, for detectors 1 to 5.
  QWidget* threshold = page("Page2", book_);
  QWidget* difference = page("Page3", book_);
  QWidget* median = page("Page4", book_);
  QWidget* highPass = page("Page5", book_);
  (void)threshold;

  addLabelled(layoutOf(isef), binder_, "smoothing");
  addLabelled(layoutOf(isef), binder_, "window");
  addLabelled(layoutOf(isef), binder_, "thinning");
  layoutOf(isef)->addWidget(binder_->control("hysteresis"));

  layoutOf(difference)->addWidget(binder_->control("difference"));
  layoutOf(difference)->addWidget(binder_->control("differenceBlur"), 0, Qt::AlignLeft);

  addLabelled(layoutOf(median), binder_, "median");
  layoutOf(median)->addWidget(binder_->control("laplacian"));

  addLabelled(layoutOf(highPass), binder_, "highPassBlur");
  layoutOf(highPass)->addWidget(binder_->control("highPass"));

  thresholdGroup_ = new QWidget(this);
  thresholdGroup_->setObjectName(QStringLiteral("ThreshGroup"));
  auto* group = new QVBoxLayout(thresholdGroup_);
  group->setContentsMargins(0, 6, 0, 0);
  group->addWidget(binder_->label("threshold"));
  group->addWidget(binder_->control("threshold"));
  defaultButton_ = new QPushButton(QStringLiteral("Default value"), thresholdGroup_);
  defaultButton_->setObjectName(QStringLiteral("Thresh_btn"));
  group->addWidget(defaultButton_, 0, Qt::AlignLeft);
  // Values are stored first because defaultThreshold() depends on the current choices, such as the
  // detector and Laplacian option. Only the threshold is written back.
  connect(defaultButton_, &QPushButton::clicked, this, [this] {
    storeValues();
    model_.defaultThreshold();
    binder_->setValue("threshold", model_.values.threshold);
  });

  auto* apply = new QPushButton(QStringLiteral("Apply"), this);
  apply->setObjectName(QStringLiteral("OK_btn"));
  auto* accept = new QPushButton(QStringLiteral("Accept"), this);
  accept->setObjectName(QStringLiteral("Accept_btn"));
  auto* discard = new QPushButton(QStringLiteral("Discard"), this);
  discard->setObjectName(QStringLiteral("Cancel_btn"));
  connect(apply, &QPushButton::clicked, this, [this] {
    storeValues();
    model_.apply();
    emit applied();
  });
  // Standalone, reject() leads to done(), which stores the values and closes the model as not
  // accepted.
  connect(discard, &QPushButton::clicked, this, [this] {
    model_.discard();
    if (owned_)
      reject();
    else
      emit discarded();
  });
  // Standalone, accept() goes through done(), which stores and closes with true. Embedded, nothing
  // is stored here.
  connect(accept, &QPushButton::clicked, this, [this] {
    if (owned_)
      this->accept();
    else
      emit acceptedByUser();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(apply);
  buttons->addWidget(accept);
  buttons->addWidget(discard);

  auto* top = new QHBoxLayout;
  top->addWidget(list);
  top->addWidget(book_, 1);
  auto* layout = new QVBoxLayout(this);
  if (!owned_) layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  // The changed handler is connected only after load() and the first explicit page switch, so
  // signals raised while loading are not handled.
  binder_->load(&model_.values);
  showDetectorPage(model_.values.detector);
  connect(binder_, &ParamBinder::changed, this, [this](const QString& name) {
    if (name == QLatin1String("detector")) showDetectorPage(int(binder_->value("detector")));
  });
}

void TShenCastanForm::showDetectorPage(int detector) {
  QWidget* target = book_->widget(pageOfDetector(detector));
  // The threshold group keeps its value as it moves.
  QVBoxLayout* layout = layoutOf(target);
  // Nothing moves when the group is already on the target page. Otherwise it leaves its old
  // layout, the target's spacers are deleted, and the group is appended with a fresh stretch, so
  // it sits below the page's controls.
  if (thresholdGroup_->parentWidget() != target) {
    if (QLayout* old =
            thresholdGroup_->parentWidget() ? thresholdGroup_->parentWidget()->layout() : nullptr)
      old->removeWidget(thresholdGroup_);
    thresholdGroup_->setParent(target);
    // Stretch after the group: remove the page's old stretch, add it again.
    for (int i = layout->count() - 1; i >= 0; --i)
      if (layout->itemAt(i)->spacerItem()) delete layout->takeAt(i);
    layout->addWidget(thresholdGroup_);
    layout->addStretch(1);
    // setParent() hides a widget, so it must be shown again.
    thresholdGroup_->show();
  }
  // The tag records the detector whose default the button asks for.
  defaultButton_->setProperty("tag", detector);
  book_->setCurrentWidget(target);
}

void TShenCastanForm::storeValues() {
  binder_->store(&model_.values);
}

// Values are stored on every close, whether accepted or rejected. Only a standalone form closes
// its model.
void TShenCastanForm::done(int result) {
  storeValues();
  if (owned_) model_.close(result == QDialog::Accepted);
  QDialog::done(result);
}

}  // namespace q24
