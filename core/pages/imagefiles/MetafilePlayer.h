#pragma once

// Plays the drawing of Windows metafiles (WMF and EMF) into a picture with
// QPainter. The record readers turn each record into a call here with
// logical coordinates; the player keeps the drawing state (objects, mapping,
// colours, current position, path, saved states) and paints in picture
// pixels. QPainter's text needs a QGuiApplication: callers check
// metafileGuiReady() first.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles::own {

// Pictures of metafiles are at most this many pixels wide and high; larger
// drawings are scaled down to fit, keeping their proportions.
inline constexpr int kMaxMetafileSide = 4096;
// Bitmaps inside a metafile are skipped above this many pixels (an A4 page
// scanned at 400 dpi still fits).
inline constexpr std::int64_t kMaxMetafileBitmapPixels = 16LL * 1024 * 1024;

// Whether a QGuiApplication runs (fonts and painting need one); else `error`.
bool metafileGuiReady(QString& error);

// The picture size for a drawing of `width` x `height` pixels: rounded,
// at least 1 and scaled down to kMaxMetafileSide.
QSize metafilePictureSize(double width, double height);

// The white picture a metafile is played into, and its conversion to a page.
QImage newMetafileCanvas(QSize size, QString& error);
DecodeResult metafileResult(const QImage& canvas);

// A bitmap record's device-independent bitmap as an image: `info` starts at
// its info header; its pixels are `bits`, or follow the colour table when
// there are no `bits`. Nothing when it cannot be read.
std::optional<QImage> metafileBitmap(
    std::span<const std::uint8_t> info,
    std::optional<std::span<const std::uint8_t>> bits = std::nullopt);

// Mapping modes and drawing codes shared by both metafile kinds.
enum MapMode { kMapText = 1, kMapIsotropic = 7, kMapAnisotropic = 8 };
enum class ArcKind { Arc, ArcTo, Pie, Chord };
enum TextAlign : std::uint32_t {
  kTaUpdateCp = 1,
  kTaRight = 2,
  kTaCenter = 6,
  kTaBottom = 8,
  kTaBaseline = 24
};

struct PenSpec {
  std::uint32_t style = 0;  // low bits: solid, dash, dot, ...; caps and joins above
  double width = 0;         // logical units; 0 is one pixel
  QColor color = Qt::black;
};
struct FontSpec {
  QString family;
  double height = 0;      // logical units; negative counts the character height
  double escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
};

class MetafilePlayer {
 public:
  // Paints into `canvas`, which lives longer than the player.
  explicit MetafilePlayer(QImage& canvas);
  ~MetafilePlayer();
  MetafilePlayer(const MetafilePlayer&) = delete;
  MetafilePlayer& operator=(const MetafilePlayer&) = delete;

  // Mapping: picture = deviceToPicture(page(world(logical))).
  void setDeviceToPicture(const QTransform& t) { deviceToPicture_ = t; }
  void setDevicePixelsPerMm(double x, double y);
  void setMapMode(int mode) { state_.mapMode = mode; }
  void setWindowOrg(QPointF p) { state_.windowOrg = p; }
  void setWindowExt(QSizeF s);
  void setViewportOrg(QPointF p) { state_.viewportOrg = p; }
  void setViewportExt(QSizeF s);
  void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
  void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
  void offsetWindowOrg(QPointF d) { state_.windowOrg += d; }
  void offsetViewportOrg(QPointF d) { state_.viewportOrg += d; }
  void setWorldTransform(const QTransform& t) { state_.world = t; }
  // 1 identity, 2 left multiply, 3 right multiply, 4 set.
  void modifyWorldTransform(const QTransform& t, std::uint32_t mode);

  void setTextColor(QColor c) { state_.textColor = c; }
  void setBkColor(QColor c) { state_.bkColor = c; }
  void setBkMode(int mode) { state_.opaqueBk = mode == 2; }
  void setTextAlign(std::uint32_t align) { state_.textAlign = align; }
  void setPolyFillMode(int mode) { state_.winding = mode == 2; }
  void saveDc();
  // Negative: that many states back; positive: the state of that number.
  void restoreDc(std::int64_t which);

  // Objects by slot. Reading WMF takes the lowest free slot.
  void setObjectCount(std::size_t count);
  std::optional<std::size_t> firstFreeSlot() const;
  void createPen(std::size_t slot, const PenSpec& pen);
  void createBrush(std::size_t slot, std::uint32_t style, QColor color, std::uint32_t hatch);
  void createPatternBrush(std::size_t slot, const QImage& pattern);
  void createFont(std::size_t slot, const FontSpec& font);
  // An object the player does not draw with (palette, region): it holds its slot.
  void createPlaceholder(std::size_t slot);
  void selectObject(std::size_t slot);
  void selectStockObject(std::uint32_t index);
  void deleteObject(std::size_t slot);

  // Drawing in logical coordinates; inside a path bracket the figures go to
  // the path instead.
  void moveTo(QPointF p);
  void lineTo(QPointF p);
  void polyline(std::span<const QPointF> points);
  void polylineTo(std::span<const QPointF> points);
  void polyBezier(std::span<const QPointF> points);
  void polyBezierTo(std::span<const QPointF> points);
  void polygon(std::span<const QPointF> points);
  // `counts` split `points` into figures.
  void polyPolygon(std::span<const QPointF> points, std::span<const std::uint32_t> counts);
  void polyPolyline(std::span<const QPointF> points, std::span<const std::uint32_t> counts);
  void rectangle(const QRectF& box);
  void roundRect(const QRectF& box, QSizeF corner);
  void ellipse(const QRectF& box);
  void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
  void setPixel(QPointF p, QColor c);
  void text(QPointF p, const QString& text, const std::optional<QRectF>& opaqueBox);
  void patBlt(const QRectF& box, std::uint32_t rop);
  // Draws `source` of `bitmap` (picture rows top-down) stretched onto `target`.
  void bitmap(const QImage& bitmap, const QRectF& source, const QRectF& target, std::uint32_t rop);

  void intersectClip(const QRectF& box);
  void excludeClip(const QRectF& box);
  void resetClip();
  // A region in device units combined with the clip: 1 and, 2 or, 4 minus, 5 copy.
  void clipDeviceRegion(std::span<const QRectF> rects, std::uint32_t mode);

  void beginPath();
  void endPath() { inPath_ = false; }
  void abortPath();
  void closeFigure();
  void fillPath();
  void strokePath();
  void strokeAndFillPath();
  void selectClipPath();

 private:
  struct Brush {
    std::uint32_t style = 0;  // 0 solid, 1 none, 2 hatched, 3 pattern
    QBrush brush{Qt::white};
  };
  struct Object {
    enum class Kind { Empty, Pen, Brush, Font, Other } kind = Kind::Empty;
    PenSpec pen;
    Brush brush;
    FontSpec font;
  };
  struct State {
    PenSpec pen;
    Brush brush;
    FontSpec font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    bool opaqueBk = true;
    std::uint32_t textAlign = 0;
    bool winding = false;
    QPointF position;
    int mapMode = kMapText;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
  };

  QTransform pageTransform() const;
  QTransform logicalToPicture() const;
  double pictureScale() const;  // picture pixels per logical unit
  QPen pen() const;
  QBrush brush() const;
  // Fills and outlines a figure given in picture pixels, or adds it to the
  // open path.
  void emitFigure(QPainterPath figure, bool fill, bool stroke);
  void paintFigure(QPainterPath figure, bool fill, bool stroke);
  void pathPoint(QPointF picturePoint);
  QPointF map(QPointF p) const { return logicalToPicture().map(p); }

  QImage& canvas_;
  QPainter painter_;
  QTransform deviceToPicture_;
  double devicePixelsPerMmX_ = 96 / 25.4, devicePixelsPerMmY_ = 96 / 25.4;
  State state_;
  std::vector<State> saved_;
  std::vector<Object> objects_;
  bool inPath_ = false;
  bool figureOpen_ = false;
  QPainterPath path_;
};

}  // namespace q24::imagefiles::own
