/*
 * Registers the painting values that persist in the settings file, and the reset groups of the
 * restrictions, channels and shadow dialogs. It also holds the resets that those groups and the
 * panic command run.
 */
#include "core/paint/PaintSettings.h"

#include "core/app/App.h"
#include "core/app/Dialogs.h"

namespace q24 {
namespace {

// The getter and setter capture the colour's address, so the record must stay at that address for
// as long as settings are read or saved.
void addColourKey(App& app, const char* key, ColorRecord* colour) {
  app.settings.addColour(
      QStringLiteral("Colors"), QString::fromLatin1(key), [colour] { return colour->windows; },
      [colour](std::uint32_t bgr) { colour->set(bgr); });
}

}  // namespace

void registerPaintSettings(App& app) {
  addColourKey(app, "DPick", &app.colors.multiply);
  addColourKey(app, "LPick", &app.colors.lowerLimit);
  addColourKey(app, "HPick", &app.colors.upperLimit);
  const QString globals = QStringLiteral("Globals");
  ChannelOptions& c = app.paint.channels;
  app.settings.addInt(globals, QStringLiteral("Transparency"), &c.transparency, 0, 100);
  app.settings.addInt(globals, QStringLiteral("Pixelvary"), &c.pixelVary, 0, 100);
  // The channels array is ordered blue, green, red, which puts red at index 2 and blue at index 0.
  // Mutation has no key and is not persisted.
  app.settings.addBool(globals, QStringLiteral("CRed"), &c.channels[2]);
  app.settings.addBool(globals, QStringLiteral("CGreen"), &c.channels[1]);
  app.settings.addBool(globals, QStringLiteral("CBlue"), &c.channels[0]);
}

void resetRestrictions(App& app) {
  app.paint.restriction = {};
  app.colors.restrictLow.set(0);
  // The restriction range is reset to span every colour, from 0 to 0xFFFFFF.
  app.colors.restrictHigh.set(0xFFFFFF);
  // Panel 4 names the restriction in force.
  app.setStatus(4, QStringLiteral("Restrict: 0"));
}

void resetChannels(App& app) {
  app.paint.channels = {};
  app.colors.multiply.set(0xFFFFFF);
  app.colors.lowerLimit.set(0);
  app.colors.upperLimit.set(0xFFFFFF);
}

void resetShadow(App& app) {
  app.paint.shadow = {};
}

void registerPaintResetGroups(App& app) {
  // Each closure captures app by reference and runs the matching reset when its group is
  // triggered.
  app.resetGroups.registerGroup(kRestrictDialog, [&app] { resetRestrictions(app); });
  app.resetGroups.registerGroup(kChannelDialog, [&app] { resetChannels(app); });
  app.resetGroups.registerGroup(kShadowDialog, [&app] { resetShadow(app); });
}

}  // namespace q24
