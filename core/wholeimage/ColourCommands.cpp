// Colour decrease, bit reduction, black and white, grey.
#include <algorithm>
#include <new>

#include "core/actions/ProgressLine.h"
#include "core/app/App.h"
#include "core/wholeimage/WholeImageCommands.h"
#include "core/wholeimage/WholeImageFrame.h"
#include "kernels/imaging/BitReduction.h"
#include "kernels/imaging/ColorTwist.h"
#include "kernels/paint/Bgr.h"
#include "kernels/wholeimage/BlackWhite.h"
#include "kernels/wholeimage/GreyTwist.h"
#include "kernels/wholeimage/PaletteMapping.h"
#include "kernels/wholeimage/Quantise.h"

namespace q24 {
namespace {

using imaging::imageOf;

// Assumes a current page; the public passes check pageOpen or run inside runSameSizeCommand before
// calling it.
PageRecord& page(App& app) {
  return *app.pages.current();
}

wholeimage::Palette currentPalette(const App& app) {
  wholeimage::Palette palette;
  // Fills every entry of the fixed-size palette from the app's palette records, index for index.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = bgrOf(app.palette.records[i]);
  return palette;
}

bool decreasePass(App& app, const DecreaseColorsSettings& s) {
  PageRecord& p = page(app);
  // Each pass starts again from the backup, so repeated passes never compound their reduction.
  p.image.copyFrom(p.backup);
  // The colour count is clamped to 2..256. Fewer than 3 colours, or no palette in use, go to the
  // plain reduction, which reports failure by returning false.
  const int n = std::clamp(s.colors, 2, 256);
  if (n < 3 || !s.usePalette) {
    if (wholeimage::reduceColors(p.image.view(), n)) return true;
    app.setStatus(0, QStringLiteral("The colours could not be reduced (not enough memory)"));
    return false;
  }
  const wholeimage::Palette palette = currentPalette(app);
  // Mapping 1 maps row by row without the nearest-colour cache; any other mapping value takes the
  // cached nearest-colour path.
  if (s.mapping == 1) {
    runRowsWithProgress(app, p.height, [&](int row) {
      wholeimage::mapPseudoRows(p.image.view(), palette, row, row + 1);
    });
    return true;
  }
  try {
    wholeimage::NearestPaletteCache cache;
    cache.prepare(palette, n);
    // Esc keeps the rows done.
    runRowsWithProgress(app, p.height, [&](int row) {
      wholeimage::mapNearestRows(p.image.view(), palette, n, row, row + 1, cache);
    });
  } catch (const std::bad_alloc&) {
    app.setStatus(0, QStringLiteral("Not enough memory to map the colours"));
    return false;
  }
  return true;
}

imaging::Dither ditherOf(int index) {
  static constexpr imaging::Dither kDithers[] = {imaging::Dither::FloydSteinberg,
                                                 imaging::Dither::JarvisJudiceNinke,
                                                 imaging::Dither::Stucki, imaging::Dither::Bayer};
  // Out-of-range indices clamp to the ends, so -1 gives Floyd-Steinberg and 7 gives Bayer.
  return kDithers[std::clamp(index, 0, 3)];
}

wholeimage::BwOptions bwOptionsOf(const BwSettings& s) {
  wholeimage::BwOptions o;
  o.method = wholeimage::BwMethod(std::clamp(s.method, 0, 2));
  o.threshold = std::clamp(s.threshold, 0, 255);
  o.isolatedColour = std::clamp(s.isolatedColour, 0, 1);
  // A switched-off option sends 0, however large its stored grouping or iteration count.
  o.isolatedGrouping = s.removeIsolated ? std::clamp(s.grouping, 0, 100) : 0;
  o.noiseIterations = s.removeNoise ? std::clamp(s.iterations, 0, 100) : 0;
  return o;
}

}  // namespace

bool reduceBitsPass(App& app, const ReduceBitsSettings& s) {
  if (!app.pages.pageOpen()) return false;
  PageRecord& p = page(app);
  // The pass reads from the backup and writes the image; noise is clamped to 0..100 and levels to
  // 2..255.
  const imaging::Status status = imaging::reduceBits(
      imageOf(p.backup.view()), imageOf(p.image.view()), std::clamp(s.noise, 0, 100),
      ditherOf(s.dither), std::clamp(s.levels, 2, 255));
  if (status == imaging::Status::Ok) return true;
  app.setStatus(0, QStringLiteral("Not enough memory to reduce the colour bits"));
  return false;
}

bool bwPass(App& app, const BwSettings& s) {
  if (!app.pages.pageOpen()) return false;
  PageRecord& p = page(app);
  if (wholeimage::convertToBw(p.backup.view(), p.image.view(), bwOptionsOf(s))) return true;
  app.setStatus(0, QStringLiteral("Not enough memory to convert to black and white"));
  return false;
}

bool decreaseColors(App& app, const DecreaseColorsSettings& s) {
  // All four commands pass FrameRule::Ask and a pass that returns false on failure.
  return runSameSizeCommand(app, FrameRule::Ask, [&s](App& a) { return decreasePass(a, s); });
}

bool reduceColorBits(App& app, const ReduceBitsSettings& s) {
  return runSameSizeCommand(app, FrameRule::Ask, [&s](App& a) { return reduceBitsPass(a, s); });
}

bool convertToBw(App& app, const BwSettings& s) {
  return runSameSizeCommand(app, FrameRule::Ask, [&s](App& a) { return bwPass(a, s); });
}

bool convertToGrey(App& app, const GreySettings& s) {
  // The grey twist is built once from the weights, each clamped to 0..100, before the command runs
  // its passes.
  const imaging::ColorTwist twist = wholeimage::greyTwist(
      std::clamp(s.red, 0, 100), std::clamp(s.green, 0, 100), std::clamp(s.blue, 0, 100));
  return runSameSizeCommand(app, FrameRule::Ask, [&twist](App& a) {
    PageRecord& p = page(a);
    return imaging::applyColorTwist(imageOf(p.backup.view()), imageOf(p.image.view()), twist) ==
           imaging::Status::Ok;
  });
}

}  // namespace q24
