/*
 * Wires the Noise category: its parameter table, its engine, the shared noise kernel in
 * app.actions.noiseKernel, and the batch arguments and dialog that rebuild that kernel.
 * prepareNoise works on a clamped copy of the block and builds a default kernel when a texture
 * needs one and none exists. It then either writes a "Save as mask" texture straight into the mask
 * or returns a NoisePass. The pass picks one of three families from the options: walks through
 * NoiseWalker, library noise from the imaging uniform or Gaussian generators, or kernel textures
 * row by row. Whole-image applies fill the backup plane, while region passes fill a copy of the
 * region and merge it by weight.
 */
#include "core/actions/noise/NoiseAction.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstddef>

#include "core/actions/FilterStrokes.h"
#include "core/actions/InPlacePass.h"
#include "core/actions/ProgressLine.h"
#include "core/actions/RowBands.h"
#include "core/app/App.h"
#include "core/paint/ActionPrep.h"
#include "core/paint/palette/PaletteFiles.h"
#include "kernels/actions/InPlaceRows.h"
#include "kernels/actions/NoiseTexture.h"
#include "kernels/actions/NoiseWalk.h"
#include "kernels/imaging/Noise.h"
#include "kernels/paint/Bgr.h"

namespace q24 {
namespace {

// Every library-noise apply starts its generator from this same seed.
constexpr std::uint64_t kLibraryNoiseSeed = 23;

constexpr const char* kKindNames[] = {"Pixels",   "Lines",     "Crossing over", "Uniform",
                                      "Gaussian", "Linear 2D", "Turbulence",    "Marble",
                                      "Skin",     "Woodrings"};
// Batch keys in the same order as kKindNames; the static_assert checks only the counts of the
// display lists, not of the keys.
constexpr const char* kKindKeys[] = {"pixels",   "lines",      "crossing", "uniform", "gaussian",
                                     "linear2d", "turbulence", "marble",   "skin",    "woodrings"};
constexpr const char* kSchemeNames[] = {"Mixed BF",      "Mixed BF solid", "Palette",
                                        "Palette solid", "Intensity",      "Save as mask"};
constexpr const char* kSchemeKeys[] = {"mixed",        "mixedSolid", "palette",
                                       "paletteSolid", "intensity",  "mask"};
// Index i is NoiseWalkMode(i), matching the walk row's range 0..2.
constexpr const char* kWalkNames[] = {"Repeat", "Propagate", "Tree"};
static_assert(std::size(kKindNames) == kNoiseKinds && std::size(kSchemeNames) == kNoiseSchemes);

NoiseOptions& blockOf(App& app) {
  return app.actions.blocks.noise;
}

// Differs from the 3x3 filter helper only in setting clampArguments.
ParamDecl intRow(const char* name, const char* control, const char* caption, std::size_t offset,
                 double min, double max, double defaultValue, MacroSlot macro) {
  return {.name = name,
          .control = control,
          .caption = caption,
          .type = ParamType::Int,
          .min = min,
          .max = max,
          .defaultValue = defaultValue,
          .offset = offset,
          .macro = macro,
          .clampArguments = true};
}

ParamDecl boolRow(const char* name, const char* control, const char* caption, std::size_t offset,
                  bool defaultValue, int word) {
  return {.name = name,
          .control = control,
          .caption = caption,
          .type = ParamType::Bool,
          .min = 0,
          .max = 1,
          .defaultValue = defaultValue ? 1.0 : 0.0,
          .offset = offset,
          .macro = {MacroSlot::Word, word}};
}

NoiseWalkSettings walkSettingsOf(const NoiseOptions& o) {
  return {o.noiseKind(), NoiseWalkMode(o.walk), o.step,      o.range,
          o.iterations,  o.rangeDecr,           o.leavesOnly};
}

// Gaussian uses mean and stdDev. Every other library kind uses the uniform generator over low and
// high put in order, e.g. low 5 and high -3 give -3..5.
imaging::NoiseParams libraryNoiseOf(const NoiseOptions& o) {
  if (o.noiseKind() == NoiseKind::Gaussian)
    return imaging::noiseGaussianInit(kLibraryNoiseSeed, o.mean, o.stdDev);
  return imaging::noiseUniformInit(kLibraryNoiseSeed, std::min(o.low, o.high),
                                   std::max(o.low, o.high));
}

// One apply of the Noise category. Whole image: the noise goes into the
// backup plane, which the framework then merges. Region passes: every kind
// goes into the region image only, so the backup stays the image as it was
// and the merge blends the noise over it by each pixel's weight.
class NoisePass final : public ActionPass {
 public:
  NoisePass(App& app, const NoiseOptions& o)
      : app_(app), page_(*app.pages.current()), o_(o), context_{inPlaceContextOf(app)} {
    for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = bgrOf(app.palette.records[i]);
    t_.kind = o.noiseKind();
    t_.scheme = NoiseScheme(o.scheme);
    t_.octaves = o.octaves;
    t_.scale = o.scale;
    t_.normalize = o.normalize;
    t_.invert = o.invert;
    t_.imageWidth = page_.width;
    t_.imageHeight = page_.height;
    t_.foreground = bgrOf(app.colors.foreground);
    t_.background = bgrOf(app.colors.background);
    t_.palette = palette_.data();
    useTextureLimits(t_, context_.settings.write.limits);
  }

  // On the whole image, walks run from origin (0, 0) with a progress line, library noise covers
  // the whole backup image, and textures are computed row by row through runRowsInBands. All three
  // write the backup plane. The return is always true, even when Esc ended the walks.
  bool filterImage() override {
    const PlaneView backup = page_.backup.view();
    if (o_.isWalk()) {
      walk(page_.image.view().bounds(), backup, 0, 0, true);
    } else if (o_.isLibrary()) {
      imaging::noiseImage(imaging::imageOf(backup), libraryNoiseOf(o_));
    } else {
      const NoiseKernel& kernel = app_.actions.noiseKernel;
      runRowsInBands(app_, page_.height, [&](int i) {
        noiseTextureRow(t_, kernel, i, 0, page_.width, backup.storedRow(i));
      });
    }
    return true;
  }

  // Every kind needs its region filled, so region passes always receive a region image.
  bool needsRegionFilter() const override { return true; }

  // The region is first filled with the backup pixels under its roi, 3 bytes each: with roi.x = 10
  // and width 4, each row copies 12 bytes starting at byte 30. With no roi, the
  // default-constructed Roi is used.
  void regionFilter(const RegionImages& images) override {
    const imaging::Image& region = images.region;
    const imaging::Roi roi = images.backup.roi.value_or(imaging::Roi{});
    for (int i = 0; i < region.height; ++i)
      std::copy_n(images.backup.row(roi.y + i) + 3 * std::ptrdiff_t(roi.x),
                  3 * std::size_t(region.width), region.row(i));
    fillRegion(Rect{roi.x, roi.y, roi.x + region.width, roi.y + region.height}, region);
  }

  // A region of stored rows [top, bottom) already holding its backup pixels.
  void fillRegion(const Rect& box, const imaging::Image& region) {
    if (o_.isWalk()) {
      // The region buffer is wrapped as a 3-channel view so the walker can draw into it with image
      // offsets box.left and box.top, without a progress line.
      const PlaneView view{region.data, region.width, region.height, 3, int(region.stride)};
      walk(box, view, box.left, box.top, false);
    } else if (o_.isLibrary()) {
      imaging::noiseImage(region, libraryNoiseOf(o_));
    } else {
      // Texture rows use image row box.top + i and columns box.left..box.right, the same
      // coordinates the whole-image pass gives those pixels.
      for (int i = 0; i < region.height; ++i)
        noiseTextureRow(t_, app_.actions.noiseKernel, box.top + i, box.left, box.right,
                        region.row(i));
    }
  }

  void mergeRow(const RegionRow& r) override {
    // Rows without region pixels are left as they are.
    if (!r.regionPixels) return;
    const std::uint8_t* pixels = r.regionPixels;
    const int first = r.firstColumn;
    // Copies n pixels starting at image column x0 from the region row, whose first pixel is column
    // firstColumn: with firstColumn 10 and x0 12, the copy starts at byte 6.
    const auto op = [pixels, first](int, int x0, int n, std::uint8_t* out) {
      std::copy_n(pixels + 3 * std::ptrdiff_t(x0 - first), 3 * std::size_t(n), out);
    };
    inPlaceMergeRow(op, inPlaceMergeRowOf(context_, r), context_.merge,
                    context_.settings.restriction, true, programRandom());
  }

 private:
  // The walks of a region into `target`, whose pixel (0, 0) is image
  // (left, top). On the whole image the progress line runs over the rows of
  // origins; Esc ends the walks, and what they drew is kept.
  void walk(const Rect& region, const PlaneView& target, int left, int top, bool progressLine) {
    // Esc is polled through the lambda, which keeps a reference to the App.
    App& app = app_;
    NoiseWalker walker(walkSettingsOf(o_), page_.image.view(), region, target, left, top,
                       programRandom(), [&app] { return app.ui().escapePressed(); });
    if (!progressLine) {
      // Without a progress line, every origin row is walked unless the walker stops, and such a
      // stop counts as a stopped pass.
      for (int r = 0; r < walker.originRows(); ++r)
        if (!walker.walkOriginRow()) return stoppedWithinARow();
      return;
    }
    ProgressLine progress(app_, walker.originRows());
    for (int r = 0; r < walker.originRows(); ++r) {
      // When beginRow refuses, the walk ends without calling stoppedWithinARow; finish is reached
      // only after all origin rows.
      if (!progress.beginRow(r)) return;
      if (!walker.walkOriginRow()) return stoppedWithinARow();
    }
    progress.finish();
  }

  // Esc ended the walks between two polls rather than between rows: the
  // pass counts as stopped all the same.
  void stoppedWithinARow() {
    ++app_.actions.passesStopped;
    // The view is refreshed so that what the walks drew so far is shown.
    app_.refreshView();
  }

  App& app_;
  PageRecord& page_;
  NoiseOptions o_;
  InPlaceContext context_;
  std::array<Bgr, 256> palette_{};
  NoiseTextureSettings t_;
};

// "Save as mask": the texture becomes the mask of the whole image at once;
// the image stays as it is.
void textureIntoMask(App& app, const NoiseOptions& o) {
  PageRecord& page = *app.pages.current();
  // Only shape settings are copied here: kind, octaves, scale, normalize, invert and the image
  // size.
  NoiseTextureSettings t;
  t.kind = o.noiseKind();
  t.octaves = o.octaves;
  t.scale = o.scale;
  t.normalize = o.normalize;
  t.invert = o.invert;
  t.imageWidth = page.width;
  t.imageHeight = page.height;
  const PlaneView mask = page.mask.view();
  runRowsInBands(app, page.height, [&](int i) {
    noiseMaskRow(t, app.actions.noiseKernel, i, page.width, mask.storedRow(i));
  });
  // After the fill, the mask bounds cover the whole page; the image itself is not touched.
  page.maskBounds = MaskBounds{0, page.height, 0, page.width};
  app.refreshView();
}

std::unique_ptr<ActionPass> prepareNoise(App& app, ApplyPath path) {
  // The block is copied before clamping, so clamping never writes back to the stored options.
  NoiseOptions o = blockOf(app);
  clampParams(&o, noiseParams());
  // A missing kernel is built at the default size only when a texture kind needs it; an existing
  // kernel is kept whatever its size.
  if (o.isTexture() && app.actions.noiseKernel.empty())
    rebuildNoiseKernel(app, kNoiseKernelDefault, kNoiseKernelDefault);
  if (o.isTexture() && NoiseScheme(o.scheme) == NoiseScheme::SaveAsMask) {
    // The mask is made for the whole image at once; a brush has nothing of
    // it to paint.
    if (path == ApplyPath::Brush)
      app.setStatus(0,
                    QStringLiteral("\"Save as mask\" makes the mask with Image, Contour or Mask"));
    else
      textureIntoMask(app, o);
    // Both branches return null, so Save as mask never yields a pass.
    return nullptr;
  }
  return std::make_unique<NoisePass>(app, o);
}

// Parses the trimmed value as a 64-bit integer. A parse failure or a value outside min..max fills
// `error` with the range and leaves `out` unchanged.
bool takeNumber(const QString& name, const QString& value, qint64 min, qint64 max, qint64& out,
                QString& error) {
  bool ok = false;
  const qint64 v = value.trimmed().toLongLong(&ok);
  if (!ok || v < min || v > max) {
    error = QStringLiteral("%1=%2 is out of range %3..%4").arg(name, value).arg(min).arg(max);
    return false;
  }
  out = v;
  return true;
}

}  // namespace

std::span<const ParamDecl> noiseParams() {
  using O = NoiseOptions;
  using T = ParamType;
  using M = MacroSlot;
  static const ParamDecl rows[] = {
      {.name = "kind",
       .control = "Noise_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = kNoiseKinds - 1,
       .defaultValue = 0,
       .offset = offsetof(O, kind),
       .items = kKindNames,
       .macro = {M::Word, 1, M::TextA},
       .keys = kKindKeys},
      {.name = "scheme",
       .control = "Noise_LB2",
       .caption = "Color scheme",
       .type = T::Choice,
       .min = 0,
       .max = kNoiseSchemes - 1,
       .defaultValue = 0,
       .offset = offsetof(O, scheme),
       .items = kSchemeNames,
       .macro = {M::Word, 2},
       .keys = kSchemeKeys},
      intRow("step", "Noise_ed1", "Step", offsetof(O, step), 1, 99999, 1, {M::Word, 3}),
      intRow("range", "Noise_ed2", "Range", offsetof(O, range), 1, 9999, 1, {M::Word, 4}),
      intRow("iterations", "Noise_ed3", "Iterations", offsetof(O, iterations), 1, 9999, 1,
             {M::Word, 5}),
      intRow("octaves", "Noise_ed21", "8va", offsetof(O, octaves), 1, 99, 1, {M::Word, 6}),
      intRow("scale", "Noise_ed22", "Scale", offsetof(O, scale), 1, 99, 1, {M::Word, 7}),
      {.name = "walk",
       .control = "Noise_rbt",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = 2,
       .defaultValue = 0,
       .offset = offsetof(O, walk),
       .items = kWalkNames,
       .widget = ParamWidget::Radio,
       .firstRadio = 1,
       .macro = {M::Word, 8}},
      boolRow("rangeDecr", "Noise_chk1", "Range decr.", offsetof(O, rangeDecr), false, 9),
      boolRow("leavesOnly", "Noise_chk2", "Leaves only", offsetof(O, leavesOnly), false, 10),
      boolRow("normalize", "Noise_chk24", "Normalize", offsetof(O, normalize), true, 11),
      boolRow("invert", "Noise_chk25", "Invert", offsetof(O, invert), false, 12),
      // The panel's two edits show Low and High for "Uniform", Mean and
      // StDev for "Gaussian"; each pair keeps its own values.
      intRow("low", "Noise_ed32", "Low", offsetof(O, low), -255, 255, 0, {M::Double, 0}),
      intRow("high", "Noise_ed33", "High", offsetof(O, high), -255, 255, 1, {M::Double, 1}),
      {.name = "mean",
       .control = "Noise_ed32",
       .caption = "Mean",
       .type = T::Double,
       .min = -255,
       .max = 255,
       .defaultValue = 0,
       .offset = offsetof(O, mean),
       .macro = {M::Double, 2},
       .clampArguments = true},
      {.name = "stdDev",
       .control = "Noise_ed33",
       .caption = "StDev",
       .type = T::Double,
       .min = 0,
       .max = 9999,
       .defaultValue = 1,
       .offset = offsetof(O, stdDev),
       .macro = {M::Double, 3},
       .clampArguments = true},
  };
  return rows;
}

void* noiseBlock(App& app) {
  return &app.actions.blocks.noise;
}

const CategoryEngine* noiseEngine() {
  static const CategoryEngine engine{
      .prepare = prepareNoise,
      .strokeSetup = filterStrokeSetup,
      .strokeMerge = filterStrokeMerge,
      .strokeRegionFilter = filterStrokeRegionFilter,
      .strokeRegionRelease = filterStrokeRegionRelease,
  };
  return &engine;
}

void rebuildNoiseKernel(App& app, int width, int height) {
  // Replaces any existing kernel with one drawn from the program's generator.
  app.actions.noiseKernel = buildNoiseKernel(width, height, programRandom());
}

bool noiseBatchArguments(App& app, QStringList& arguments, QString& error) {
  // A seed of -1 means no seed argument was given; the kernel sizes start at the default.
  qint64 seed = -1, width = kNoiseKernelDefault, height = kNoiseKernelDefault;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString name = arguments[i].section(QLatin1Char('='), 0, 0);
    const QString value = arguments[i].section(QLatin1Char('='), 1);
    const auto is = [&name](const char* n) {
      return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    bool taken = true;
    if (is("seed")) {
      // Seeds are limited to 0..4294967295, the unsigned 32-bit range.
      if (!takeNumber(name, value, 0, 4294967295LL, seed, error)) return false;
    } else if (is("kernelWidth")) {
      if (!takeNumber(name, value, kNoiseKernelMin, kNoiseKernelMax, width, error)) return false;
    } else if (is("kernelHeight")) {
      if (!takeNumber(name, value, kNoiseKernelMin, kNoiseKernelMax, height, error)) return false;
    } else if (is("palette")) {
      // The palette path is made absolute before loading, and a result of "?" or "0" is taken as a
      // failed load.
      const QString description = loadPaletteFile(app, QFileInfo(value).absoluteFilePath());
      if (description == QLatin1String("?") || description == QLatin1String("0")) {
        error = QStringLiteral("palette=%1: not a readable .QXP palette file").arg(value);
        return false;
      }
    } else {
      taken = false;
    }
    // Recognised arguments are removed, and i-- keeps the loop on the one that moved into their
    // place. The first bad value stops the loop, leaving earlier arguments removed and any palette
    // already loaded.
    if (taken) arguments.removeAt(i--);
  }
  // The seed is applied before the rebuild, so the kernel comes from the seeded generator. The
  // kernel is rebuilt on every call, even with no size arguments.
  if (seed >= 0) programRandom().seed(std::uint64_t(seed));
  rebuildNoiseKernel(app, int(width), int(height));
  return true;
}

// The dialog starts from the current kernel's size, or from the default when no kernel exists yet.
NoiseKernelDialog::NoiseKernelDialog(App& app)
    : app_(app),
      width_(app.actions.noiseKernel.empty() ? kNoiseKernelDefault : app.actions.noiseKernel.width),
      height_(app.actions.noiseKernel.empty() ? kNoiseKernelDefault
                                              : app.actions.noiseKernel.height) {}

void NoiseKernelDialog::setWidth(int width) {
  // Sizes are clamped to kNoiseKernelMin..kNoiseKernelMax; with square on, the other side follows
  // the clamped value.
  width_ = std::clamp(width, kNoiseKernelMin, kNoiseKernelMax);
  if (square_) height_ = width_;
}

void NoiseKernelDialog::setHeight(int height) {
  height_ = std::clamp(height, kNoiseKernelMin, kNoiseKernelMax);
  if (square_) width_ = height_;
}

void NoiseKernelDialog::setSquare(bool square) {
  // Turning square on does not equalise the sides until the next setWidth or setHeight.
  square_ = square;
}

void NoiseKernelDialog::useDefault() {
  width_ = height_ = kNoiseKernelDefault;
}

void NoiseKernelDialog::accept() {
  // Nothing changes the kernel until accept, which rebuilds it at the chosen size.
  rebuildNoiseKernel(app_, width_, height_);
}

}  // namespace q24
