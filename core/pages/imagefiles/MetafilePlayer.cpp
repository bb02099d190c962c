/*
 * Replays metafile drawing records onto a white QImage through one QPainter, one method per
 * record. Points map from logical to picture pixels by the world transform, then the page
 * transform, then deviceToPicture_. saveDc and restoreDc push and pop state_ together with the
 * painter's own save stack. Created pens, brushes and fonts sit in a slot table that selectObject
 * copies from. Between beginPath and a fill, stroke or clip call, figures collect in path_,
 * already in picture coordinates.
 */
#include "core/pages/imagefiles/MetafilePlayer.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/pages/PlaneImages.h"
#include "core/pages/imagefiles/BmpDib.h"
#include "core/pages/imagefiles/OwnCodecSupport.h"

namespace q24::imagefiles::own {

namespace {

// These caps bound the memory that counts taken from a file can demand. The default font size is
// used when a font asks for height 0.
constexpr std::size_t kMaxObjects = 65536;
constexpr std::size_t kMaxSavedStates = 4096;
constexpr double kDefaultFontPixels = 12;

// Raster operations of bit-block transfers.
enum Rop : std::uint32_t {
  kBlackness = 0x00000042,
  kNotSrcCopy = 0x00330008,
  kDstInvert = 0x00550009,
  kPatInvert = 0x005A0049,
  kSrcInvert = 0x00660046,
  kSrcAnd = 0x008800C6,
  kSrcPaint = 0x00EE0086,
  kWhiteness = 0x00FF0062,
};

// Four raster operations map to Qt's raster composition modes. Every other code, plain copy
// included, draws with source-over.
QPainter::CompositionMode bitmapComposition(std::uint32_t rop) {
  switch (rop) {
    case kSrcAnd:
      return QPainter::RasterOp_SourceAndDestination;
    case kSrcPaint:
      return QPainter::RasterOp_SourceOrDestination;
    case kSrcInvert:
      return QPainter::RasterOp_SourceXorDestination;
    case kNotSrcCopy:
      return QPainter::RasterOp_NotSource;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// Values 0 to 4 each pick a pattern, and any other value gives the diagonal cross.
Qt::BrushStyle hatchPattern(std::uint32_t hatch) {
  switch (hatch) {
    case 0:
      return Qt::HorPattern;
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case 3:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

// The angle, in degrees counter-clockwise, at which the ray from the centre
// of `box` through `p` meets the ellipse in `box`.
double ellipseAngle(const QRectF& box, QPointF p) {
  // Dividing by the radii measures the angle on the unit circle that the ellipse is stretched
  // from, which is the parameter arcTo takes. y is negated to turn downward y into
  // counter-clockwise degrees. In a box from (0,0) to (20,10), the point (10,0) gives 90. Radii
  // are floored at 1e-9 so a flat box never divides by zero.
  const QPointF d = p - box.center();
  const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
  return std::atan2(-d.y() / ry, d.x() / rx) * 180 / std::numbers::pi;
}

double determinantScale(const QTransform& t) {
  // The square root of the absolute determinant is the mean scale of the transform, so scales 2
  // and 8 give 4. Pen widths and the default font size are converted by it.
  return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

}  // namespace

bool metafileGuiReady(QString& error) {
  // Fonts and text drawing need a QGuiApplication. With a plain core application, or no instance
  // at all, the cast yields null and drawing is refused.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  error = QStringLiteral("metafiles can only be drawn while the application runs");
  return false;
}

QSize metafilePictureSize(double width, double height) {
  if (!(width >= 1)) width = 1;  // also NaN
  if (!(height >= 1)) height = 1;
  // The picture is never enlarged, and its longer side is shrunk to kMaxMetafileSide with the
  // aspect ratio kept. Each side ends at least 1 pixel.
  const double scale = std::min(1.0, kMaxMetafileSide / std::max(width, height));
  return {std::max(1, int(std::lround(width * scale))),
          std::max(1, int(std::lround(height * scale)))};
}

QImage newMetafileCanvas(QSize size, QString& error) {
  QImage canvas(size, QImage::Format_RGB32);
  // When allocation fails, the null image goes back with the error set, so callers must check
  // isNull.
  if (canvas.isNull()) {
    error = QStringLiteral("not enough memory to draw the metafile");
    return canvas;
  }
  canvas.fill(Qt::white);
  return canvas;
}

DecodeResult metafileResult(const QImage& canvas) {
  QString error;
  auto picture = newPicture(canvas.width(), canvas.height(), error);
  if (!picture) return decodeFailure(error);
  if (!copyImageToPlane(canvas, picture->view()))
    return decodeFailure(QStringLiteral("metafile: the picture cannot be converted"));
  FormatParameters params;
  return decodeSuccess(std::move(*picture), params);
}

std::optional<QImage> metafileBitmap(std::span<const std::uint8_t> info,
                                     std::optional<std::span<const std::uint8_t>> bits) {
  QString error;
  const auto dib = readDibHeader(info, false, std::nullopt, error);
  // Pictures over the pixel cap are refused before decoding. The pixel bits either come separately
  // or follow the header's tables at tablesEnd. Every failure collapses to nullopt, and the error
  // text is discarded.
  if (!dib || dib->width * dib->height > kMaxMetafileBitmapPixels) return std::nullopt;
  const auto picture = decodeDibBits(*dib, bits ? *bits : info.subspan(dib->tablesEnd), error);
  if (!picture) return std::nullopt;
  QImage image = imageFromPlane(picture->view());
  if (image.isNull()) return std::nullopt;
  return image;
}

MetafilePlayer::MetafilePlayer(QImage& canvas) : canvas_(canvas), painter_(&canvas) {
  // painter_ draws on canvas from construction onward, so the canvas must outlive the player.
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

MetafilePlayer::~MetafilePlayer() {
  // Saves that the file never restored are unwound, so the painter's save stack is balanced before
  // end().
  for (; !saved_.empty(); saved_.pop_back()) painter_.restore();  // states the file left saved
  painter_.end();
}

void MetafilePlayer::setDevicePixelsPerMm(double x, double y) {
  // Zero, negative, NaN and infinite densities are ignored, and the previous values stay.
  if (x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y))
    devicePixelsPerMmX_ = x, devicePixelsPerMmY_ = y;
}

void MetafilePlayer::setWindowExt(QSizeF s) {
  // A zero extent would divide by zero in pageTransform, so it is ignored. Negative extents are
  // kept and flip the axis.
  if (s.width() != 0 && s.height() != 0) state_.windowExt = s;
}

void MetafilePlayer::setViewportExt(QSizeF s) {
  if (s.width() != 0 && s.height() != 0) state_.viewportExt = s;
}

void MetafilePlayer::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
  // An extent of 100 x 100 scaled by 3/2 and 1/4 becomes 150 x 25. A zero denominator is ignored,
  // and a zero result is dropped by setWindowExt.
  if (xDenom != 0 && yDenom != 0)
    setWindowExt(
        {state_.windowExt.width() * xNum / xDenom, state_.windowExt.height() * yNum / yDenom});
}

void MetafilePlayer::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (xDenom != 0 && yDenom != 0)
    setViewportExt(
        {state_.viewportExt.width() * xNum / xDenom, state_.viewportExt.height() * yNum / yDenom});
}

void MetafilePlayer::modifyWorldTransform(const QTransform& t, std::uint32_t mode) {
  // Mode 1 resets to identity. Mode 2 applies t before the current world transform, because
  // QTransform maps row vectors left to right. Mode 3 applies t after it, and mode 4 replaces it.
  // Other modes change nothing.
  switch (mode) {
    case 1:
      state_.world = QTransform();
      break;
    case 2:
      state_.world = t * state_.world;
      break;
    case 3:
      state_.world = state_.world * t;
      break;
    case 4:
      state_.world = t;
      break;
    default:
      break;
  }
}

void MetafilePlayer::saveDc() {
  // Past the cap, a save is dropped, and so is the painter's. The two stacks stay the same depth,
  // which restoreDc relies on.
  if (saved_.size() >= kMaxSavedStates) return;
  saved_.push_back(state_);
  painter_.save();
}

void MetafilePlayer::restoreDc(std::int64_t which) {
  const auto depth = std::int64_t(saved_.size());
  // A negative value counts back from the top, and a positive one names the level to return to. At
  // depth 3, -1 pops once, 2 pops twice and 1 pops everything. Zero, and counts beyond the depth
  // such as -4 or 5, do nothing.
  const std::int64_t pops = which < 0 ? -which : depth - which + 1;
  if (which == 0 || pops <= 0 || pops > depth) return;
  for (std::int64_t i = 0; i < pops; ++i) {
    state_ = saved_.back();
    saved_.pop_back();
    painter_.restore();
  }
}

void MetafilePlayer::setObjectCount(std::size_t count) {
  // Replaces every slot with an empty one, up to the cap.
  objects_.assign(std::min(count, kMaxObjects), Object{});
}

std::optional<std::size_t> MetafilePlayer::firstFreeSlot() const {
  // Takes the lowest empty slot, or else the next index past the end while the table is under the
  // cap. When the table is full, there is none.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].kind == Object::Kind::Empty) return i;
  if (objects_.size() < kMaxObjects) return objects_.size();
  return std::nullopt;
}

namespace {
template <class Objects>
auto* slotFor(Objects& objects, std::size_t slot) {
  // A slot at or past the cap yields null, so the create call is ignored. Any lower slot grows the
  // table to reach it.
  if (slot >= kMaxObjects) return static_cast<typename Objects::value_type*>(nullptr);
  if (slot >= objects.size()) objects.resize(slot + 1);
  return &objects[slot];
}
}  // namespace

void MetafilePlayer::createPen(std::size_t slot, const PenSpec& pen) {
  if (auto* o = slotFor(objects_, slot)) *o = {Object::Kind::Pen, pen, {}, {}};
}

void MetafilePlayer::createBrush(std::size_t slot, std::uint32_t style, QColor color,
                                 std::uint32_t hatch) {
  Brush b;
  // Style 1 is hollow and style 2 hatched. Every other style is stored as 0 and draws solid.
  b.style = style == 1 ? 1 : style == 2 ? 2 : 0;
  b.brush = style == 1   ? QBrush(Qt::NoBrush)
            : style == 2 ? QBrush(color, hatchPattern(hatch))
                         : QBrush(color);
  if (auto* o = slotFor(objects_, slot)) *o = {Object::Kind::Brush, {}, b, {}};
}

void MetafilePlayer::createPatternBrush(std::size_t slot, const QImage& pattern) {
  Brush b;
  b.style = 3;
  b.brush = QBrush(pattern);
  if (auto* o = slotFor(objects_, slot)) *o = {Object::Kind::Brush, {}, b, {}};
}

void MetafilePlayer::createFont(std::size_t slot, const FontSpec& font) {
  if (auto* o = slotFor(objects_, slot)) *o = {Object::Kind::Font, {}, {}, font};
}

void MetafilePlayer::createPlaceholder(std::size_t slot) {
  if (auto* o = slotFor(objects_, slot)) *o = {Object::Kind::Other, {}, {}, {}};
}

void MetafilePlayer::selectObject(std::size_t slot) {
  // Slots past the end, empty slots and placeholders change nothing. The object is copied, so
  // deleting it later leaves the selection as it was.
  if (slot >= objects_.size()) return;
  const Object& o = objects_[slot];
  switch (o.kind) {
    case Object::Kind::Pen:
      state_.pen = o.pen;
      break;
    case Object::Kind::Brush:
      state_.brush = o.brush;
      break;
    case Object::Kind::Font:
      state_.font = o.font;
      break;
    default:
      break;
  }
}

void MetafilePlayer::selectStockObject(std::uint32_t index) {
  static const QColor kBrushGreys[] = {Qt::white, QColor(0xC0, 0xC0, 0xC0),
                                       QColor(0x80, 0x80, 0x80), QColor(0x40, 0x40, 0x40),
                                       Qt::black};
  // Indices 0 to 4 are brushes going from white to black, and 5 is hollow. 6 is a white pen, 7 and
  // 19 black pens, and 8 a pen with style 5, which pen() draws as nothing. 10 to 17 reset the
  // font, and 18 is a white brush. Any other index is ignored.
  if (index <= 4) {
    state_.brush = {0, QBrush(kBrushGreys[index])};
  } else if (index == 5) {
    state_.brush = {1, QBrush(Qt::NoBrush)};
  } else if (index == 6 || index == 7 || index == 19) {
    state_.pen = {0, 0, index == 6 ? Qt::white : Qt::black};
  } else if (index == 8) {
    state_.pen = {5, 0, Qt::black};
  } else if (index >= 10 && index <= 17) {
    state_.font = FontSpec{};
  } else if (index == 18) {
    state_.brush = {0, QBrush(Qt::white)};
  }
}

void MetafilePlayer::deleteObject(std::size_t slot) {
  // The selected copy in state_ stays in effect.
  if (slot < objects_.size()) objects_[slot] = Object{};
}

QTransform MetafilePlayer::pageTransform() const {
  double sx = 1, sy = 1;
  const double unitMm[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};  // modes 2..6
  if (state_.mapMode >= 2 && state_.mapMode <= 6) {
    // unitMm gives millimetres per unit, and y is negated so logical y grows upward. At 4 device
    // pixels per mm, mode 2 gives sx 0.4 and sy -0.4.
    sx = devicePixelsPerMmX_ * unitMm[state_.mapMode - 2];
    sy = -devicePixelsPerMmY_ * unitMm[state_.mapMode - 2];
  } else if (state_.mapMode == kMapIsotropic || state_.mapMode == kMapAnisotropic) {
    sx = state_.viewportExt.width() / state_.windowExt.width();
    sy = state_.viewportExt.height() / state_.windowExt.height();
    // With the same magnitude on both axes, the smaller wins and each sign stays. Viewport 200 x
    // 100 over window 100 x 100 gives 2 and 1, and isotropic makes both 1. Every other mode keeps
    // a scale of 1.
    if (state_.mapMode == kMapIsotropic) {
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx), sy = std::copysign(m, sy);
    }
  }
  // The window origin is subtracted first and the viewport origin added last, so the window origin
  // lands on the viewport origin.
  return QTransform::fromTranslate(-state_.windowOrg.x(), -state_.windowOrg.y()) *
         QTransform::fromScale(sx, sy) *
         QTransform::fromTranslate(state_.viewportOrg.x(), state_.viewportOrg.y());
}

QTransform MetafilePlayer::logicalToPicture() const {
  // Applied in order: world first, then page, then device to picture.
  return state_.world * pageTransform() * deviceToPicture_;
}

double MetafilePlayer::pictureScale() const {
  return determinantScale(logicalToPicture());
}

QPen MetafilePlayer::pen() const {
  const std::uint32_t style = state_.pen.style;
  if ((style & 0xF) == 5) return QPen(Qt::NoPen);
  const double widest = 4.0 * std::max(canvas_.width(), canvas_.height());
  // The width is converted to picture pixels and capped at four times the canvas's longer side, so
  // width 3 at scale 2 gives 6. Widths under 1, or not finite, become 0, Qt's one-pixel cosmetic
  // pen.
  const double width = std::min(state_.pen.width * pictureScale(), widest);
  QPen pen(state_.pen.color, std::isfinite(width) && width >= 1 ? width : 0);
  static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                         Qt::DashDotDotLine};
  // Low nibbles 0 to 4 pick dash patterns, 8 picks dots, and anything else draws solid. The next
  // two nibbles hold cap and join, with round as the default for both.
  pen.setStyle((style & 0xF) < 5    ? kStyles[style & 0xF]
               : (style & 0xF) == 8 ? Qt::DotLine
                                    : Qt::SolidLine);
  const std::uint32_t cap = style & 0xF00, join = style & 0xF000;
  pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
  return pen;
}

QBrush MetafilePlayer::brush() const {
  return state_.brush.brush;
}

void MetafilePlayer::paintFigure(QPainterPath figure, bool fill, bool stroke) {
  // Sets the fill rule, pen, brush and background on every call, because the painter is shared by
  // all records. The background shows behind hatches and dashes only in opaque mode.
  figure.setFillRule(state_.winding ? Qt::WindingFill : Qt::OddEvenFill);
  painter_.setPen(stroke ? pen() : QPen(Qt::NoPen));
  painter_.setBrush(fill ? brush() : QBrush(Qt::NoBrush));
  painter_.setBackground(state_.bkColor);
  painter_.setBackgroundMode(state_.opaqueBk ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.drawPath(figure);
}

void MetafilePlayer::emitFigure(QPainterPath figure, bool fill, bool stroke) {
  // Inside a path bracket the figure is collected instead of drawn. Closing the figure makes the
  // next lineTo start a new one from the current position.
  if (inPath_) {
    path_.addPath(figure);
    figureOpen_ = false;
    return;
  }
  paintFigure(std::move(figure), fill, stroke);
}

void MetafilePlayer::pathPoint(QPointF picturePoint) {
  // Opens a figure at the current position if none is open.
  if (!figureOpen_) {
    path_.moveTo(map(state_.position));
    figureOpen_ = true;
  }
  path_.lineTo(picturePoint);
}

void MetafilePlayer::moveTo(QPointF p) {
  state_.position = p;
  // Inside a path, a move also opens a figure, so later lines continue from it.
  if (inPath_) {
    path_.moveTo(map(p));
    figureOpen_ = true;
  }
}

void MetafilePlayer::lineTo(QPointF p) {
  if (inPath_) {
    pathPoint(map(p));
  } else {
    QPainterPath line(map(state_.position));
    line.lineTo(map(p));
    paintFigure(line, false, true);
  }
  // The current position stays in logical units, whether the line was drawn or collected.
  state_.position = p;
}

void MetafilePlayer::polyline(std::span<const QPointF> points) {
  // A polyline neither uses nor changes the current position.
  if (points.empty()) return;
  const QTransform t = logicalToPicture();
  QPainterPath line(t.map(points[0]));
  for (std::size_t i = 1; i < points.size(); ++i) line.lineTo(t.map(points[i]));
  if (inPath_) {
    path_.addPath(line);
    figureOpen_ = true;
  } else {
    paintFigure(line, false, true);
  }
}

void MetafilePlayer::polylineTo(std::span<const QPointF> points) {
  if (points.empty()) return;
  if (inPath_) {
    for (QPointF p : points) pathPoint(map(p));
    state_.position = points.back();
    return;
  }
  const QTransform t = logicalToPicture();
  QPainterPath line(t.map(state_.position));
  for (QPointF p : points) line.lineTo(t.map(p));
  paintFigure(line, false, true);
  state_.position = points.back();
}

void MetafilePlayer::polyBezier(std::span<const QPointF> points) {
  if (points.empty()) return;
  const QTransform t = logicalToPicture();
  QPainterPath curve(t.map(points[0]));
  // Points are a start followed by groups of three, and leftovers are dropped. Seven points make
  // two curves, and six make one curve with two points dropped.
  for (std::size_t i = 1; i + 2 < points.size(); i += 3)
    curve.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
  if (inPath_) {
    path_.addPath(curve);
    figureOpen_ = true;
  } else {
    paintFigure(curve, false, true);
  }
}

void MetafilePlayer::polyBezierTo(std::span<const QPointF> points) {
  if (points.size() < 3) return;
  const QTransform t = logicalToPicture();
  QPainterPath curve(t.map(state_.position));
  // Curves start at the current position, and the points are trimmed to a multiple of three. From
  // 8 points, 6 are used and the position becomes points[5]. Fewer than 3 points draw nothing and
  // leave the position unchanged.
  const std::size_t usable = points.size() - points.size() % 3;
  if (inPath_ && !figureOpen_) {
    path_.moveTo(t.map(state_.position));
    figureOpen_ = true;
  }
  QPainterPath& target = inPath_ ? path_ : curve;
  for (std::size_t i = 0; i < usable; i += 3)
    target.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
  if (!inPath_) paintFigure(curve, false, true);
  state_.position = points[usable - 1];
}

void MetafilePlayer::polygon(std::span<const QPointF> points) {
  const std::uint32_t count = std::uint32_t(points.size());
  polyPolygon(points, {&count, 1});
}

void MetafilePlayer::polyPolygon(std::span<const QPointF> points,
                                 std::span<const std::uint32_t> counts) {
  const QTransform t = logicalToPicture();
  QPainterPath figure;
  std::size_t at = 0;
  for (std::uint32_t n : counts) {
    // A count larger than the remaining points ends the loop. Counts under 2 draw nothing but
    // still consume their points. All rings share one path, so the fill rule applies across them.
    if (n > points.size() - at) break;
    if (n >= 2) {
      figure.moveTo(t.map(points[at]));
      for (std::size_t i = 1; i < n; ++i) figure.lineTo(t.map(points[at + i]));
      figure.closeSubpath();
    }
    at += n;
  }
  emitFigure(figure, true, true);
}

void MetafilePlayer::polyPolyline(std::span<const QPointF> points,
                                  std::span<const std::uint32_t> counts) {
  std::size_t at = 0;
  for (std::uint32_t n : counts) {
    if (n > points.size() - at) break;
    // Each polyline is drawn on its own.
    polyline(points.subspan(at, n));
    at += n;
  }
}

void MetafilePlayer::rectangle(const QRectF& box) {
  QPainterPath figure;
  figure.addRect(box.normalized());
  emitFigure(logicalToPicture().map(figure), true, true);
}

void MetafilePlayer::roundRect(const QRectF& box, QSizeF corner) {
  QPainterPath figure;
  // The corner size gives the ellipse's full width and height, so it is halved to radii.
  figure.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
  emitFigure(logicalToPicture().map(figure), true, true);
}

void MetafilePlayer::ellipse(const QRectF& box) {
  QPainterPath figure;
  figure.addEllipse(box.normalized());
  emitFigure(logicalToPicture().map(figure), true, true);
}

void MetafilePlayer::arc(const QRectF& rawBox, QPointF start, QPointF end, ArcKind kind) {
  // Built in logical coordinates and then mapped, so arcs follow the world and page transforms.
  // The sweep runs counter-clockwise in (0, 360], so equal start and end points give a full
  // ellipse. ArcTo draws a line from the current position to the arc start and leaves the position
  // at the arc end. Arc and ArcTo are only stroked.
  const QRectF box = rawBox.normalized();
  const double from = ellipseAngle(box, start);
  double sweep = ellipseAngle(box, end) - from;
  if (sweep <= 0) sweep += 360;
  QPainterPath figure;
  if (kind == ArcKind::Pie) {
    figure.moveTo(box.center());
    figure.arcTo(box, from, sweep);
    figure.closeSubpath();
  } else {
    figure.arcMoveTo(box, from);
    if (kind == ArcKind::ArcTo) {
      const QPointF arcStart = figure.currentPosition();
      figure = QPainterPath(state_.position);
      figure.lineTo(arcStart);
    }
    figure.arcTo(box, from, sweep);
    if (kind == ArcKind::Chord) figure.closeSubpath();
  }
  if (kind == ArcKind::ArcTo) state_.position = figure.currentPosition();
  const QPainterPath mapped = logicalToPicture().map(figure);
  if (kind == ArcKind::Arc || kind == ArcKind::ArcTo) {
    if (inPath_) {
      path_.addPath(mapped);
      figureOpen_ = true;
    } else {
      paintFigure(mapped, false, true);
    }
  } else {
    emitFigure(mapped, true, true);
  }
}

void MetafilePlayer::setPixel(QPointF p, QColor c) {
  const QPointF at = map(p);
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
  // Fills the whole picture pixel that contains the mapped point.
  painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), c);
}

void MetafilePlayer::text(QPointF p, const QString& text, const std::optional<QRectF>& opaqueBox) {
  const QTransform t = logicalToPicture();
  if (opaqueBox) {
    QPainterPath box;
    box.addRect(opaqueBox->normalized());
    painter_.fillPath(t.map(box), state_.bkColor);
  }
  if (text.isEmpty()) return;
  // With update-current-position set, the text starts at state_.position, p is ignored, and the
  // position afterwards moves to the end of the text.
  const bool updateCp = state_.textAlign & kTaUpdateCp;
  const QPointF anchor = t.map(updateCp ? state_.position : p);
  if (!std::isfinite(anchor.x()) || !std::isfinite(anchor.y())) return;

  const FontSpec& spec = state_.font;
  const double yScale = QLineF(t.map(QPointF(0, 0)), t.map(QPointF(0, 1))).length();
  // A positive height counts the whole cell; the character is about 0.8 of it.
  double pixels = spec.height < 0 ? -spec.height * yScale : spec.height * 0.8 * yScale;
  // Height 20 at a vertical scale of 0.5 gives 8 pixels, and -20 gives 10. Height 0 falls back to
  // kDefaultFontPixels, scaled by the device mapping alone. The result is then held between 1 and
  // twice the canvas's longer side.
  if (spec.height == 0) pixels = kDefaultFontPixels * determinantScale(deviceToPicture_);
  const double tallest = 2.0 * std::max(canvas_.width(), canvas_.height());
  if (!std::isfinite(pixels) || pixels < 1) pixels = 1;
  QFont font(spec.family.isEmpty() ? QStringLiteral("Sans Serif") : spec.family);
  font.setPixelSize(int(std::lround(std::min(pixels, tallest))));
  font.setWeight(QFont::Weight(std::clamp(spec.weight, 1, 1000)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);

  const std::uint32_t align = state_.textAlign;
  // Centre wins when all of kTaCenter's bits are set, and right when only kTaRight's are.
  // Vertically, baseline needs no shift, bottom lifts the text by the descent, and top lowers it
  // by the ascent.
  const double dx = (align & kTaCenter) == kTaCenter  ? -width / 2
                    : (align & kTaCenter) == kTaRight ? -width
                                                      : 0;
  const double dy = (align & kTaBaseline) == kTaBaseline ? 0
                    : (align & kTaBottom)                ? -metrics.descent()
                                                         : metrics.ascent();
  // Escapement is in tenths of a degree, so 900 is 90. rotate turns clockwise on the downward-y
  // picture, hence the minus sign.
  const double angle = std::isfinite(spec.escapement) ? spec.escapement / 10 : 0;
  painter_.save();
  painter_.translate(anchor);
  painter_.rotate(-angle);
  painter_.setFont(font);
  if (state_.opaqueBk)
    painter_.fillRect(QRectF(dx, dy - metrics.ascent(), width, metrics.height()), state_.bkColor);
  painter_.setPen(state_.textColor);
  painter_.setBackgroundMode(Qt::TransparentMode);
  painter_.drawText(QPointF(dx, dy), text);
  painter_.restore();
  if (updateCp) {
    const double radians = angle * std::numbers::pi / 180;
    // The anchor is advanced by the text width along the text angle and mapped back to logical
    // units. If the mapping has no inverse, the position stays put.
    const QPointF advance = anchor + QPointF(std::cos(radians), -std::sin(radians)) * width;
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    if (invertible) state_.position = back.map(advance);
  }
}

void MetafilePlayer::patBlt(const QRectF& box, std::uint32_t rop) {
  QPainterPath area;
  area.addRect(box.normalized());
  area = logicalToPicture().map(area);
  painter_.save();
  // Blackness and whiteness fill with those colours, and destination invert XORs with white.
  // Pattern invert XORs with the brush, and every other code fills with the brush. The save and
  // restore undo the composition mode.
  switch (rop) {
    case kBlackness:
      painter_.fillPath(area, Qt::black);
      break;
    case kWhiteness:
      painter_.fillPath(area, Qt::white);
      break;
    case kDstInvert:
      painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter_.fillPath(area, Qt::white);
      break;
    case kPatInvert:
      painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter_.fillPath(area, brush());
      break;
    default:
      painter_.fillPath(area, brush());
  }
  painter_.restore();
}

void MetafilePlayer::bitmap(const QImage& image, const QRectF& source, const QRectF& target,
                            std::uint32_t rop) {
  // An empty source draws nothing, and so does a zero-sized target. A negative target size is
  // allowed and mirrors the bitmap.
  if (!(source.width() > 0) || !(source.height() > 0) || target.width() == 0 ||
      target.height() == 0)
    return;
  // place maps the source rectangle onto the target in logical units. Source 10 x 10 drawn into a
  // target 20 wide and -10 high gives sx 2 and sy -1, a vertical flip.
  const double sx = target.width() / source.width(), sy = target.height() / source.height();
  const QTransform place(sx, 0, 0, sy, target.left() - source.left() * sx,
                         target.top() - source.top() * sy);
  const QTransform full = place * logicalToPicture();
  if (!full.isInvertible() || !std::isfinite(full.m11()) || !std::isfinite(full.dx())) return;
  painter_.save();
  painter_.setTransform(full);
  painter_.setCompositionMode(bitmapComposition(rop));
  painter_.drawImage(source.topLeft(), image, source);
  painter_.restore();
}

void MetafilePlayer::intersectClip(const QRectF& box) {
  QPainterPath area;
  area.addRect(box.normalized());
  area = logicalToPicture().map(area);
  // With no clip yet, replacing with the box has the same effect as intersecting it with the whole
  // picture.
  painter_.setClipPath(area, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void MetafilePlayer::excludeClip(const QRectF& box) {
  QPainterPath area;
  area.addRect(box.normalized());
  area = logicalToPicture().map(area);
  QPainterPath current;
  // Without a clip, subtraction starts from the whole canvas.
  if (painter_.hasClipping())
    current = painter_.clipPath();
  else
    current.addRect(canvas_.rect());
  painter_.setClipPath(current.subtracted(area), Qt::ReplaceClip);
}

void MetafilePlayer::resetClip() {
  painter_.setClipping(false);
}

void MetafilePlayer::clipDeviceRegion(std::span<const QRectF> rects, std::uint32_t mode) {
  constexpr std::size_t kMostRectsCombined = 1024;  // path arithmetic grows fast
  QPainterPath area;
  area.setFillRule(Qt::WindingFill);
  for (const QRectF& r : rects) area.addRect(r.normalized());
  // Region rectangles are in device units, so only deviceToPicture_ applies, not the world or page
  // transform.
  area = deviceToPicture_.map(area);
  const bool clipped = painter_.hasClipping();
  // Mode 1 intersects, 5 replaces, 2 unites and 4 subtracts. Other modes change nothing. Union is
  // skipped when there is no clip, because everything is already visible.
  switch (mode) {
    case 1:
      painter_.setClipPath(area, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
      break;
    case 5:
      painter_.setClipPath(area, Qt::ReplaceClip);
      break;
    case 2:
      if (clipped && rects.size() <= kMostRectsCombined)
        painter_.setClipPath(painter_.clipPath().united(area));
      break;
    case 4:
      if (rects.size() <= kMostRectsCombined) {
        QPainterPath current;
        if (clipped)
          current = painter_.clipPath();
        else
          current.addRect(canvas_.rect());
        painter_.setClipPath(current.subtracted(area));
      }
      break;
    default:
      break;
  }
}

void MetafilePlayer::beginPath() {
  // Starting a path discards any previous unfinished one.
  inPath_ = true;
  figureOpen_ = false;
  path_ = QPainterPath();
}

void MetafilePlayer::abortPath() {
  inPath_ = false;
  path_ = QPainterPath();
}

void MetafilePlayer::closeFigure() {
  if (inPath_) {
    path_.closeSubpath();
    figureOpen_ = false;
  }
}

void MetafilePlayer::fillPath() {
  // Paints even outside a path bracket, then ends the bracket and empties the path.
  paintFigure(path_, true, false);
  abortPath();
}

void MetafilePlayer::strokePath() {
  paintFigure(path_, false, true);
  abortPath();
}

void MetafilePlayer::strokeAndFillPath() {
  // Closes the last figure so it is filled and stroked as a closed shape.
  path_.closeSubpath();
  paintFigure(path_, true, true);
  abortPath();
}

void MetafilePlayer::selectClipPath() {
  // path_ is already in picture coordinates, so it can serve as the clip directly.
  painter_.setClipPath(path_, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  abortPath();
}

}  // namespace q24::imagefiles::own
