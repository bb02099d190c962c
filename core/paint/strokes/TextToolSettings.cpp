/*
 * Binds the text tool's font to the "Font" settings section, and registers the reset that puts the
 * text dialog's rendering options back to their defaults. Both hand pointers or references into
 * live state to the registry, which reads and writes them later.
 */
#include "core/paint/strokes/TextToolSettings.h"

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {
namespace {

// The font dialog's sizes.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 500;

// The getter and setter keep `flag` itself, so the FontSpec must outlive the registry entry. A
// stored false leaves the flag as it already was.
void addStyle(SettingsRegistry& settings, const char* key, bool* flag) {
  settings.addFlag(
      QStringLiteral("Font"), QLatin1String(key), [flag] { return *flag; },
      [flag](bool on) {
        if (on) *flag = true;
      });
}

}  // namespace

void registerFontKeys(SettingsRegistry& settings, FontSpec& font) {
  const QString section = QStringLiteral("Font");
  settings.addString(section, QStringLiteral("Name"), &font.name, false);
  settings.addInt(section, QStringLiteral("Size"), &font.pointSize, kMinFontSize, kMaxFontSize);
  addStyle(settings, "Bold", &font.bold);
  addStyle(settings, "Italic", &font.italic);
  addStyle(settings, "Underline", &font.underline);
  addStyle(settings, "StrikeOut", &font.strikeOut);
}

void resetTextOptions(TextSettings& text) {
  text.superSampling = false;
  text.superFactor = 2;
  text.rotate = false;
  text.angle = 0;
}

void registerTextResetGroup(App& app) {
  TextSettings& text = app.strokes.text;
  app.resetGroups.registerGroup(kTextDialog, [&text] { resetTextOptions(text); });
}

}  // namespace q24
