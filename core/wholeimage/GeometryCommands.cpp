// Flip, mirror, negative, resize, rotate, canvas, cut and tile.
#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "core/wholeimage/WholeImageCommands.h"
#include "core/wholeimage/WholeImageFrame.h"
#include "kernels/imaging/Arithmetic.h"
#include "kernels/imaging/Geometry.h"
#include "kernels/wholeimage/Placement.h"

namespace q24 {
namespace {

using imaging::imageOf;

// Dereferences the current page without a check; every caller here reaches it only after
// `pageOpen()` or inside a runner that has already checked that a page is open.
PageRecord& page(App& app) {
  return *app.pages.current();
}

// Reads the untouched backup plane and writes the mirrored result into the image plane, so the
// source is never overwritten while it is being read; any kernel status other than Ok counts as a
// failed pass.
bool mirrorPass(App& app, imaging::MirrorAxis axis) {
  PageRecord& p = page(app);
  return imaging::mirror(imageOf(p.backup.view()), imageOf(p.image.view()), axis) ==
         imaging::Status::Ok;
}

// Offset of the old image along one side of the enlarged canvas, for the
// position's column (or row) 0 start, 1 centre, 2 end.
int placeAlong(int place, int newSize, int oldSize) {
  // With a canvas widened from 200 to 300, start gives 0, centre gives (300 - 200) / 2 = 50 and
  // end gives 100; any place other than 0 or 1 is treated as the end.
  if (place == 0) return 0;
  if (place == 1) return (newSize - oldSize) / 2;
  return newSize - oldSize;
}

// Turns a kernel status into the short reason shown in brackets in the resize and rotation error
// messages; a value outside the listed cases gives "unknown".
const char* statusText(imaging::Status status) {
  switch (status) {
    case imaging::Status::Ok:
      return "done";
    case imaging::Status::BadImage:
      return "no memory or an unusable image";
    case imaging::Status::BadRoi:
      return "a region outside the image";
    case imaging::Status::ChannelMismatch:
      return "channel counts differ";
    case imaging::Status::BadArgument:
      return "an unusable argument";
    case imaging::Status::BadQuadrangle:
      return "an unusable quadrangle";
  }
  return "unknown";
}

}  // namespace

// The horizontal axis reverses the order of the rows, which the op table describes as turning the
// image upside down.
bool flipImage(App& app) {
  return runSameSizeCommand(app, FrameRule::Ask,
                            [](App& a) { return mirrorPass(a, imaging::MirrorAxis::Horizontal); });
}

// The vertical axis reverses each row, which mirrors the image left to right.
bool mirrorImage(App& app) {
  return runSameSizeCommand(app, FrameRule::Ask,
                            [](App& a) { return mirrorPass(a, imaging::MirrorAxis::Vertical); });
}

// XOR with 255 inverts every 8-bit channel value, for example 200 becomes 55 and 0 becomes 255;
// the same operation applied twice gives back the original.
bool negativeImage(App& app) {
  return runSameSizeCommand(app, FrameRule::Ask, [](App& a) {
    PageRecord& p = page(a);
    return imaging::xorS(imageOf(p.backup.view()), imageOf(p.image.view()), 255) ==
           imaging::Status::Ok;
  });
}

bool resizeImage(App& app, const ResizeSettings& s) {
  if (!app.pages.pageOpen()) return false;
  const PageRecord& p = page(app);
  // A request for the current size returns false before the runner starts, so no busy cursor, undo
  // step or commit happens.
  if (s.width == p.width && s.height == p.height) return false;
  // Clamping keeps a stored value outside 0..3 from producing an enum value the kernel does not
  // know.
  auto interpolation = imaging::Interpolation(std::clamp(s.interpolation, 0, 3));
  // Super-sampling only shrinks.
  if (interpolation == imaging::Interpolation::SuperSampling &&
      (s.width > p.width || s.height > p.height))
    interpolation = imaging::Interpolation::Nearest;
  // The runner checks the size and allocates the new planes before calling this lambda; the lambda
  // captures the chosen interpolation by value.
  return runResizingCommand(app, s.width, s.height, [interpolation](App& a, PagePlanes& planes) {
    // The source is the page's backup plane at its old size, and the target is the new planes'
    // image plane at the requested size.
    const imaging::Status status =
        imaging::resize(imageOf(page(a).backup.view()), imageOf(planes.image.view()),
                        imaging::Resampling{interpolation, false});
    if (status == imaging::Status::Ok) return true;
    // The reason goes to status panel 0, and returning false makes the runner drop the new planes,
    // so the page keeps its old size.
    a.setStatus(0, QStringLiteral("The image could not be resized (%1)").arg(statusText(status)));
    return false;
  });
}

bool rotateImage(App& app, const RotateSettings& s, std::uint32_t background) {
  // An angle of 0, NaN or infinity returns before anything changes, so the clamp below only ever
  // sees finite values.
  if (!app.pages.pageOpen() || s.angle == 0 || !std::isfinite(s.angle)) return false;
  const double angle = std::clamp(s.angle, -360.0, 360.0);
  // Rotation offers only interpolations 0..2, so super-sampling can never reach the rotate kernel.
  const int interpolation = std::clamp(s.interpolation, 0, 2);
  // Capturing by reference works because `runSameSizeCommand` calls the pass before it returns.
  return runSameSizeCommand(app, FrameRule::Ask, [&](App& a) {
    PageRecord& p = page(a);
    // The image plane is filled with the background first, so pixels the rotated source does not
    // cover keep that colour; the three bytes of 0xRRGGBB are passed low byte first.
    p.image.fill(std::uint8_t(background), std::uint8_t(background >> 8),
                 std::uint8_t(background >> 16));
    // The planes are stored bottom-up and the library turns counter-clockwise
    // on screen: the negated angle turns clockwise, about the stored row.
    const double cx = std::clamp(s.centreX, 0, p.width - 1);
    // This converts a row counted from the top into the bottom-up stored row: with a height of
    // 100, a centreY of 10 becomes stored row 89.
    const double cy = p.height - 1 - std::clamp(s.centreY, 0, p.height - 1);
    // The shift is computed for the same negated angle that is passed to `rotate`, so the turn
    // happens about (cx, cy) and not about the origin.
    const imaging::Shift shift = imaging::rotateShift(cx, cy, -angle);
    const imaging::Status status =
        imaging::rotate(imageOf(p.backup.view()), imageOf(p.image.view()), -angle, shift,
                        imaging::Resampling{imaging::Interpolation(interpolation), false});
    if (status == imaging::Status::Ok) return true;
    a.setStatus(0, QStringLiteral("Rotation error (%1)").arg(statusText(status)));
    return false;
  });
}

bool enlargeCanvas(App& app, const CanvasSettings& s, std::uint32_t background) {
  if (!app.pages.pageOpen()) return false;
  const PageRecord& p = page(app);
  // Each side is at least the current one, so asking for a smaller canvas widens only the other
  // side, and the canvas never shrinks.
  const int width = std::max(s.width, p.width), height = std::max(s.height, p.height);
  if (width == p.width && height == p.height) return false;
  // Positions 0..8 run row by row through a 3 × 3 grid: `position % 3` picks the column and
  // `position / 3` picks the row.
  const int position = std::clamp(s.position, 0, 8);
  return runResizingCommand(app, width, height, [=](App& a, PagePlanes& planes) {
    const PageRecord& from = page(a);
    // The new planes arrive zero-filled, so a background of 0 needs no fill.
    if (background != 0)
      planes.image.fill(std::uint8_t(background), std::uint8_t(background >> 8),
                        std::uint8_t(background >> 16));
    // Position 5 (right centre) gives column 2 and row 1; widening from 200 to 300 at the same
    // height then places the old image at x 100 and y 0.
    wholeimage::placeImage(from.backup.view(), planes.image.view(),
                           placeAlong(position % 3, width, from.width),
                           placeAlong(position / 3, height, from.height));
    return true;
  });
}

bool cutMargins(App& app, const CanvasSettings& s) {
  if (!app.pages.pageOpen()) return false;
  // Each margin is limited to 0..10 pixels, the same range the dialog and the parameter table
  // enforce.
  const int left = std::clamp(s.left, 0, 10), right = std::clamp(s.right, 0, 10);
  const int top = std::clamp(s.top, 0, 10), bottom = std::clamp(s.bottom, 0, 10);
  const PageRecord& p = page(app);
  // The sizes are computed as `long long` to match the runner's parameters; a width or height
  // below 1 is refused here with a reason, before the runner starts.
  const long long width = p.width - left - right, height = p.height - top - bottom;
  if (width < 1 || height < 1) {
    app.setStatus(0, QStringLiteral("The margins leave no image to keep"));
    return false;
  }
  return runResizingCommand(app, width, height, [=](App& a, PagePlanes& planes) {
    // Placing the backup at the negated left and top margins moves the kept region to the new
    // image's origin, and the smaller new size leaves out the other two margins.
    wholeimage::placeImage(page(a).backup.view(), planes.image.view(), -left, -top);
    return true;
  });
}

bool tileImage(App& app, const TileSettings& s) {
  if (!app.pages.pageOpen()) return false;
  // Both factors are limited to 1..500, the same clamp that `TileDialog::resultWidth` and
  // `resultHeight` apply.
  const int across = std::clamp(s.across, 1, 500), down = std::clamp(s.down, 1, 500);
  // Factors of 1 × 1 would rebuild an identical image, so they return false without starting the
  // runner.
  if (across == 1 && down == 1) return false;
  const PageRecord& p = page(app);
  // The tiles cover the whole new image: no background shows.
  return runResizingCommand(app, (long long)across * p.width, (long long)down * p.height,
                            [](App& a, PagePlanes& planes) {
                              wholeimage::tileImage(page(a).backup.view(), planes.image.view());
                              return true;
                            });
}

}  // namespace q24
