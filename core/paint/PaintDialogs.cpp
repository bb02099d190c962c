/*
 * Applies the values collected by the restrictions, channels and shadow dialogs to the app's paint
 * state. Each value is clamped to its range before it is stored. The file also supplies the colour
 * picker used by the dialogs' swatches and the caption list of restriction modes. Each function
 * writes straight into app.paint, so a caller passes raw form values and reads the clamped result
 * back from there.
 */
#include "core/paint/PaintDialogs.h"

#include <algorithm>
#include <array>

#include "core/app/App.h"
#include "kernels/paint/Bgr.h"
#include "kernels/paint/Restriction.h"

namespace q24 {

// Asks the UI for a colour, starting from the current one. An empty answer (Cancel) leaves the
// record untouched; otherwise only the low 24 bits of the chosen value are stored.
bool pickDialogColour(App& app, ColorRecord& colour) {
  const auto chosen = app.ui().chooseColor(colour);
  if (!chosen) return false;
  colour.set(chosen->windows & 0xFFFFFF);
  return true;
}

void acceptRestrictions(App& app, int mode, int epsilon) {
  // Both values are clamped before they are stored, so mode 7 with epsilon 200 becomes 7 and 128.
  // Panel 4 shows the stored, clamped mode rather than the argument.
  app.paint.restriction.mode = std::clamp(mode, 0, kRestrictionModes - 1);
  app.paint.restriction.epsilon = std::clamp(epsilon, 0, 128);
  app.setStatus(4, QStringLiteral("Restrict: %1").arg(app.paint.restriction.mode));
}

QString restrictionCaption(int mode) {
  static constexpr std::array<const char*, kRestrictionModes> kCaptions{
      "  0. No restrictions, apply action to all pixels.",
      "  1. Apply action to all pixels where: MAX(R,G,B) > Epsilon",
      "  2. Apply action to all pixels where: MIN(R,G,B) < Epsilon",
      "  3. Pixel restriction: RGB = FOREGROUND Color (+/- Epsilon)",
      "  4. Pixel restriction: R = G = B (+/- Epsilon)",
      "  5. Red ch. maximum: R = MAX(R,G,B) + Epsilon ",
      "  6. Red ch. medium: R = MID(R,G,B) + Epsilon",
      "  7. Red ch. minimum: R = MIN(R,G,B) - Epsilon",
      "  8. Green ch. maximum: G = MAX(R,G,B) + Epsilon ",
      "  9. Green ch. medium: G = MID(R,G,B) + Epsilon",
      "10. Green ch. minimum: G = MIN(R,G,B) - Epsilon",
      "11. Blue ch. maximum: B = MAX(R,G,B) + Epsilon ",
      "12. Blue ch. medium: B = MID(R,G,B) + Epsilon",
      "13. Blue ch. minimum: B = MIN(R,G,B) - Epsilon",
      "14. Apply action on randomly chosen pixels.",
      "15. Pixel restriction: RGB = BACKGROUND Color (+/- Epsilon)",
      "16. Color range restriction:"};
  // A mode outside the table gives an empty string instead of indexing past the array.
  if (mode < 0 || mode >= kRestrictionModes) return {};
  return QString::fromLatin1(kCaptions[std::size_t(mode)]);
}

void storeChannelDialog(App& app, const ChannelOptions& values) {
  ChannelOptions& c = app.paint.channels;
  c.channels = values.channels;
  // The channel flags are copied as given; only the three percentages are clamped to 0..100.
  c.transparency = std::clamp(values.transparency, 0, 100);
  c.pixelVary = std::clamp(values.pixelVary, 0, 100);
  c.mutation = std::clamp(values.mutation, 0, 100);
}

void acceptShadow(App& app, const ShadowOptions& values) {
  ShadowOptions& s = app.paint.shadow;
  // Any kind other than 1 or 2 falls back to 0, so 5 becomes 0.
  s.kind = values.kind == 1 || values.kind == 2 ? values.kind : 0;
  s.offsetX = std::clamp(values.offsetX, -100, 100);
  s.offsetY = std::clamp(values.offsetY, -100, 100);
  s.blur = values.blur;
  s.blurSize = std::clamp(values.blurSize, 3, 9);
  s.colour = values.colour;
  s.capacity = std::clamp(values.capacity, 0, 100);
  // Computed after the colour is stored, so the cached bytes match the stored colour.
  s.colourBytes = bgrOf(s.colour);
}

}  // namespace q24
