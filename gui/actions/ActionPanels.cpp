#include "gui/actions/ActionPanels.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/actions/Categories.h"
#include "gui/actions/TMenuDraw.h"

namespace q24 {
namespace {

constexpr int kDraw = 0;
constexpr int kOrnaments = 13;

QWidget* placeholderPanel(int category, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(actionCategory(category).panelForm));
  auto* text = new QLabel(
      QStringLiteral("\"%1\" is not available yet").arg(actionCategoryText(category)), panel);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(text);
  layout->addStretch(1);
  return panel;
}

}  // namespace

QWidget* makeActionPanel(App& app, int category, QWidget* parent) {
  switch (category) {
    case kDraw:
    case kOrnaments:
      return new TMenuDraw(app, parent);
    default:
      return placeholderPanel(category, parent);
  }
}

}  // namespace q24
