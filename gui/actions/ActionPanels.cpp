/*
 * Builds the action panel for a category index. Eight indexes get a form of their own, with Draw
 * and Ornaments sharing TMenuDraw; every other index gets a placeholder that names the category
 * and says it is not available yet. colourChooserOf wraps the application's colour dialog as the
 * chooser that a panel's ParamBinder calls with a swatch's current RGB.
 */
#include "gui/actions/ActionPanels.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/actions/Categories.h"
#include "core/app/App.h"
#include "gui/actions/TMenuAdjust.h"
#include "gui/actions/TMenuColors.h"
#include "gui/actions/TMenuDraw.h"
#include "gui/actions/TMenuFilterA.h"
#include "gui/actions/TMenuNoise.h"
#include "gui/actions/TMenuShift.h"
#include "gui/actions/TMenuWarp.h"

namespace q24 {
namespace {

constexpr int kDraw = 0;
constexpr int kAdjust = 1;
constexpr int kColors = 2;
constexpr int kWarp = 4;
constexpr int kShift = 5;
constexpr int kFilter3x3 = 6;
constexpr int kNoise = 12;
constexpr int kOrnaments = 13;

QWidget* placeholderPanel(int category, QWidget* parent) {
  auto* panel = new QWidget(parent);
  // The placeholder takes the category's panel form name as its object name. A lookup by that
  // name, as the action list test does, then finds it the same as a real form.
  panel->setObjectName(QString::fromLatin1(actionCategory(category).panelForm));
  auto* text = new QLabel(
      QStringLiteral("\"%1\" is not available yet").arg(actionCategoryText(category)), panel);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(text);
  // The stretch below the label keeps the message at the top of the panel.
  layout->addStretch(1);
  return panel;
}

}  // namespace

QWidget* makeActionPanel(App& app, int category, QWidget* parent) {
  // Each call makes a new widget owned by parent; a category's panel is never reused.
  switch (category) {
    case kDraw:
    case kOrnaments:
      return new TMenuDraw(app, parent);
    case kAdjust:
      return new TMenuAdjust(app, parent);
    case kColors:
      return new TMenuColors(app, parent);
    case kWarp:
      return new TMenuWarp(app, parent);
    case kShift:
      return new TMenuShift(app, parent);
    case kFilter3x3:
      return new TMenuFilterA(app, parent);
    case kNoise:
      return new TMenuNoise(app, parent);
    default:
      return placeholderPanel(category, parent);
  }
}

}  // namespace q24

namespace q24 {

ParamBinder::ColourChooser colourChooserOf(App& app) {
  // Captures app by reference, so the chooser must not be called after the App is gone.
  return [&app](std::uint32_t rgb) -> std::optional<std::uint32_t> {
    const std::optional<ColorRecord> chosen = app.ui().chooseColor(
        ColorRecord::fromRgb(int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255));
    if (!chosen) return std::nullopt;
    // A cancelled dialog's empty result passes through as nullopt. Otherwise the chosen pixel is
    // cut back to 24-bit RGB.
    return chosen->pixel & 0xFFFFFFu;
  };
}

}  // namespace q24
