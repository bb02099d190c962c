// Enhanced metafiles: the common drawing records are played through
// QPainter onto white at the file's own size (its frame at 96 dpi, else its
// bounds in device pixels), scaled down to at most kMaxMetafileSide. Unknown
// records, and the EMF+ records hidden in comments, are skipped. Needs a
// running QGuiApplication.
#include <cmath>
#include <vector>

#include "core/pages/imagefiles/MetafilePlayer.h"
#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "core/pages/imagefiles/OwnCodecs.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {

namespace {

using namespace own;

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
// Type, size, bounds and frame take 4 + 4 + 16 + 16 = 40 bytes before the signature.
constexpr std::size_t kSignatureAt = 40;
// Header bytes that decode reads up to the reference device's millimetre size: 56 up to the record
// count, then handles, reserved, description, palette and the two device sizes.
constexpr std::size_t kHeaderBytes = 88;
constexpr double kScreenDpi = 96;
constexpr double kMmPerInch = 25.4;
// High bit of an object index. It marks a stock object in select and delete records.
constexpr std::uint32_t kStockObject = 0x80000000;

// Record types handled by EmfPlayer. Any type outside the ones its handlers draw falls through to
// simple and is skipped.
enum Type : std::uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExtEx = 9,
  kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12,
  kEof = 14,
  kSetPixelV = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExtEx = 31,
  kScaleWindowExtEx = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kCreatePalette = 49,
  kLineTo = 54,
  kArcTo = 55,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kSelectClipPath = 67,
  kAbortPath = 68,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
};

// Red sits in the low byte, then green, then blue; the top byte is ignored.
QColor colorRef(std::uint32_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// x is read first, each read advancing the reader, so the pair comes out in file order.
QPointF pointL(ByteReader& in) {
  const double x = in.i32();
  return {x, double(in.i32())};
}

// Built from two corners, so the rectangle is not widened to include its right and bottom edges;
// decode adds 1 itself for the header bounds.
QRectF rectL(ByteReader& in) {
  const QPointF topLeft = pointL(in), bottomRight = pointL(in);
  return QRectF(topLeft, bottomRight);
}

// `count` points of 32-bit (or 16-bit) coordinates.
std::vector<QPointF> points(ByteReader& in, std::uint64_t count, bool shorts) {
  std::vector<QPointF> out;
  // The byte check comes before anything is reserved, so a huge count from the file never asks for
  // memory. For example, 1000 points in 16-bit form need 4000 bytes left.
  if (count * (shorts ? 4 : 8) > in.remaining()) {
    in.skip(in.remaining() + 1);  // fails the reader
    return out;
  }
  out.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const double x = shorts ? in.i16() : in.i32();
    out.emplace_back(x, shorts ? in.i16() : in.i32());
  }
  return out;
}

// All six floats are read before any is checked, so the reader passes the matrix either way. Any
// NaN, infinity or magnitude above 1e9 drops the transform.
std::optional<QTransform> xform(ByteReader& in) {
  float m[6];
  for (float& v : m) v = in.f32();
  for (float v : m)
    if (!std::isfinite(v) || std::abs(v) > 1e9f) return std::nullopt;
  return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// A piece of the record at an offset from its start, or nothing.
std::optional<std::span<const std::uint8_t>> piece(std::span<const std::uint8_t> record,
                                                   std::uint32_t offset, std::uint32_t size) {
  // Written as a subtraction so offset plus size cannot wrap around in 32 bits.
  if (offset > record.size() || size > record.size() - offset) return std::nullopt;
  return record.subspan(offset, size);
}

std::optional<QImage> recordBitmap(std::span<const std::uint8_t> record, std::uint32_t infoAt,
                                   std::uint32_t infoSize, std::uint32_t bitsAt,
                                   std::uint32_t bitsSize) {
  const auto info = piece(record, infoAt, infoSize);
  const auto bits = piece(record, bitsAt, bitsSize);
  // An empty info piece yields nothing; an empty bits piece is still passed on.
  if (!info || !bits || info->empty()) return std::nullopt;
  return metafileBitmap(*info, *bits);
}

// Turns each record into MetafilePlayer calls. play routes by type to a handler that reads the
// record's fields, and the handlers check the reader before calling the player.
class EmfPlayer {
 public:
  explicit EmfPlayer(MetafilePlayer& player) : p_(player) {}

  void play(std::uint32_t type, std::span<const std::uint8_t> record) {
    ByteReader in(record);
    // Every record starts with its type and size, which decode has already read, so fields begin
    // at byte 8.
    in.skip(8);
    switch (type) {
      case kPolyBezier:
      case kPolygon:
      case kPolyline:
      case kPolyBezierTo:
      case kPolylineTo:
      case kPolyBezier16:
      case kPolygon16:
      case kPolyline16:
      case kPolyBezierTo16:
      case kPolylineTo16:
        return poly(type, in);
      case kPolyPolyline:
      case kPolyPolygon:
      case kPolyPolyline16:
      case kPolyPolygon16:
        return polyPoly(type, in);
      case kBitBlt:
      case kStretchBlt:
      case kStretchDiBits:
        return bitmap(type, record, in);
      case kExtTextOutA:
      case kExtTextOutW:
        return text(type, record, in);
      case kCreatePen:
      case kExtCreatePen:
      case kCreateBrushIndirect:
      case kCreateMonoBrush:
      case kCreateDibPatternBrushPt:
      case kExtCreateFontIndirectW:
      case kCreatePalette:
        return create(type, record, in);
      case kExtSelectClipRgn:
        return clipRegion(in);
      default:
        return simple(type, in);
    }
  }

 private:
  // Records without fields go to the player at once; the rest are matched in the second switch.
  void simple(std::uint32_t type, ByteReader& in) {
    switch (type) {
      case kSaveDc:
        return p_.saveDc();
      case kBeginPath:
        return p_.beginPath();
      case kEndPath:
        return p_.endPath();
      case kCloseFigure:
        return p_.closeFigure();
      case kFillPath:
        return p_.fillPath();
      case kStrokeAndFillPath:
        return p_.strokeAndFillPath();
      case kStrokePath:
        return p_.strokePath();
      case kSelectClipPath:
        return p_.selectClipPath();
      case kAbortPath:
        return p_.abortPath();
      default:
        break;
    }
    // Records of fixed fields: all are read before any is used.
    switch (type) {
      case kSetWindowExtEx:
      case kSetWindowOrgEx:
      case kSetViewportExtEx:
      case kSetViewportOrgEx:
      case kMoveToEx:
      case kLineTo: {
        const QPointF v = pointL(in);
        if (!in.ok()) return;
        if (type == kSetWindowExtEx) p_.setWindowExt({v.x(), v.y()});
        if (type == kSetWindowOrgEx) p_.setWindowOrg(v);
        if (type == kSetViewportExtEx) p_.setViewportExt({v.x(), v.y()});
        if (type == kSetViewportOrgEx) p_.setViewportOrg(v);
        if (type == kMoveToEx) p_.moveTo(v);
        if (type == kLineTo) p_.lineTo(v);
        return;
      }
      case kSetPixelV: {
        const QPointF at = pointL(in);
        const QColor color = colorRef(in.u32());
        if (in.ok()) p_.setPixel(at, color);
        return;
      }
      case kSetMapMode:
      case kSetBkMode:
      case kSetPolyFillMode:
      case kSetTextAlign:
      case kSetTextColor:
      case kSetBkColor:
      case kRestoreDc:
      case kSelectObject:
      case kDeleteObject: {
        const std::uint32_t v = in.u32();
        if (!in.ok()) return;
        if (type == kSetMapMode) p_.setMapMode(int(v));
        if (type == kSetBkMode) p_.setBkMode(int(v));
        if (type == kSetPolyFillMode) p_.setPolyFillMode(int(v));
        if (type == kSetTextAlign) p_.setTextAlign(v);
        if (type == kSetTextColor) p_.setTextColor(colorRef(v));
        if (type == kSetBkColor) p_.setBkColor(colorRef(v));
        // The saved-state count is passed as a signed value.
        if (type == kRestoreDc) p_.restoreDc(std::int32_t(v));
        if (type == kSelectObject) {
          // Stock objects are selected by their index without the high bit. A delete of a stock
          // object is ignored.
          if (v & kStockObject)
            p_.selectStockObject(v & ~kStockObject);
          else
            p_.selectObject(v);
        }
        if (type == kDeleteObject && !(v & kStockObject)) p_.deleteObject(v);
        return;
      }
      case kScaleViewportExtEx:
      case kScaleWindowExtEx: {
        // All four values are read before the reader is checked, so a short record changes
        // nothing.
        const double xNum = in.i32(), xDenom = in.i32(), yNum = in.i32(), yDenom = in.i32();
        if (!in.ok()) return;
        if (type == kScaleViewportExtEx)
          p_.scaleViewportExt(xNum, xDenom, yNum, yDenom);
        else
          p_.scaleWindowExt(xNum, xDenom, yNum, yDenom);
        return;
      }
      case kSetWorldTransform:
      case kModifyWorldTransform: {
        const auto t = xform(in);
        // SetWorldTransform has no mode field and passes a fixed mode of 4, so both records go
        // through modifyWorldTransform. A transform that xform rejects drops the whole record.
        const std::uint32_t mode = type == kSetWorldTransform ? 4 : in.u32();
        if (in.ok() && t) p_.modifyWorldTransform(*t, mode);
        return;
      }
      case kExcludeClipRect:
      case kIntersectClipRect:
      case kEllipse:
      case kRectangle: {
        const QRectF box = rectL(in);
        if (!in.ok()) return;
        if (type == kExcludeClipRect) p_.excludeClip(box);
        if (type == kIntersectClipRect) p_.intersectClip(box);
        if (type == kEllipse) p_.ellipse(box);
        if (type == kRectangle) p_.rectangle(box);
        return;
      }
      case kRoundRect: {
        const QRectF box = rectL(in);
        const QPointF corner = pointL(in);
        if (in.ok()) p_.roundRect(box, {corner.x(), corner.y()});
        return;
      }
      case kArc:
      case kArcTo:
      case kChord:
      case kPie: {
        const QRectF box = rectL(in);
        const QPointF start = pointL(in), end = pointL(in);
        if (!in.ok()) return;
        // ArcTo, Pie and Chord share the arc's fields and differ only in the kind passed on.
        p_.arc(box, start, end,
               type == kArc     ? ArcKind::Arc
               : type == kArcTo ? ArcKind::ArcTo
               : type == kPie   ? ArcKind::Pie
                                : ArcKind::Chord);
        return;
      }
      default:
        return;  // not drawn
    }
  }

  void poly(std::uint32_t type, ByteReader& in) {
    // The bounds are not used; the points alone are drawn.
    in.skip(16);  // bounds
    const std::uint32_t count = in.u32();
    // The 16-bit types are the 32-bit ones plus 83, in the same order. The switch subtracts that
    // gap, so kPolyline16 (87) maps to kPolyline (4).
    const bool shorts = type >= kPolyBezier16;
    const auto pts = points(in, count, shorts);
    if (!in.ok()) return;
    switch (shorts ? type - (kPolyBezier16 - kPolyBezier) : type) {
      case kPolyBezier:
        return p_.polyBezier(pts);
      case kPolygon:
        return p_.polygon(pts);
      case kPolyline:
        return p_.polyline(pts);
      case kPolyBezierTo:
        return p_.polyBezierTo(pts);
      case kPolylineTo:
        return p_.polylineTo(pts);
      default:
        return;
    }
  }

  void polyPoly(std::uint32_t type, ByteReader& in) {
    in.skip(16);  // bounds
    const std::uint32_t figures = in.u32(), total = in.u32();
    // The figure count is checked against the bytes left before the counts vector is made, so a
    // huge count never asks for memory. The point total is checked by points.
    if (!in.ok() || std::uint64_t(figures) * 4 > in.remaining()) return;
    std::vector<std::uint32_t> counts(figures);
    for (std::uint32_t& n : counts) n = in.u32();
    const bool shorts = type == kPolyPolyline16 || type == kPolyPolygon16;
    const auto pts = points(in, total, shorts);
    if (!in.ok()) return;
    if (type == kPolyPolygon || type == kPolyPolygon16)
      p_.polyPolygon(pts, counts);
    else
      p_.polyPolyline(pts, counts);
  }

  void bitmap(std::uint32_t type, std::span<const std::uint8_t> record, ByteReader& in) {
    in.skip(16);  // bounds
    const QPointF at = pointL(in);
    // StretchDIBits has its own field order: a source rectangle, then offsets, then the
    // destination size at the end.
    if (type == kStretchDiBits) {
      const QPointF source = pointL(in), sourceSize = pointL(in);
      const std::uint32_t infoAt = in.u32(), infoSize = in.u32(), bitsAt = in.u32(),
                          bitsSize = in.u32();
      in.skip(4);  // colour usage
      const std::uint32_t rop = in.u32();
      const QPointF size = pointL(in);
      if (!in.ok()) return;
      const auto image = recordBitmap(record, infoAt, infoSize, bitsAt, bitsSize);
      if (!image) return;
      // Device-independent stretches count the source from the bottom row.
      const double top = image->height() - source.y() - sourceSize.y();
      // A 100-row image with source y 10 and height 20 gives top 70.
      p_.bitmap(*image, QRectF(source.x(), top, sourceSize.x(), sourceSize.y()),
                QRectF(at, QSizeF(size.x(), size.y())), rop);
      return;
    }
    const QPointF size = pointL(in);
    const std::uint32_t rop = in.u32();
    const QPointF source = pointL(in);
    in.skip(24 + 4 + 4);  // source transform, background colour, colour usage
    const std::uint32_t infoAt = in.u32(), infoSize = in.u32(), bitsAt = in.u32(),
                        bitsSize = in.u32();
    // BitBlt copies at the destination size; only StretchBlt states its own source size.
    QPointF sourceSize = size;
    if (type == kStretchBlt) sourceSize = pointL(in);
    if (!in.ok()) return;
    const QRectF target(at, QSizeF(size.x(), size.y()));
    // A record with no bitmap info goes to patBlt with only the target and the raster operation.
    if (infoSize == 0) return p_.patBlt(target, rop);
    if (const auto image = recordBitmap(record, infoAt, infoSize, bitsAt, bitsSize))
      p_.bitmap(*image, QRectF(source, QSizeF(sourceSize.x(), sourceSize.y())), target, rop);
  }

  void text(std::uint32_t type, std::span<const std::uint8_t> record, ByteReader& in) {
    in.skip(16 + 4 + 8);  // bounds, graphics mode, scales
    const QPointF at = pointL(in);
    const std::uint32_t chars = in.u32(), stringAt = in.u32(), options = in.u32();
    const QRectF box = rectL(in);
    if (!in.ok()) return;
    const bool wide = type == kExtTextOutW;
    // The byte length is chars, or twice that for wide text. It is capped at 32 bits so that a
    // count above 2^31 cannot wrap to a small length; piece then refuses any length that runs past
    // the record.
    const auto bytes = piece(
        record, stringAt,
        std::uint32_t(std::min<std::uint64_t>(std::uint64_t(chars) * (wide ? 2 : 1), 0xFFFFFFFFu)));
    if (!bytes) return;
    QString s;
    if (wide) {
      // UTF-16 units are taken one by one; the piece check above already covers 2 * chars bytes.
      s.resize(qsizetype(chars));
      for (std::uint32_t i = 0; i < chars; ++i)
        s[i] = QChar(loadLittleEndian<std::uint16_t>(bytes->data() + 2 * i));
    } else {
      // One-byte text is read as Latin-1.
      s = QString::fromLatin1(reinterpret_cast<const char*>(bytes->data()), qsizetype(chars));
    }
    // The clip box is passed only when bit 0x0002 of the options is set.
    p_.text(at, s, options & 0x0002 ? std::optional<QRectF>(box) : std::nullopt);
  }

  void create(std::uint32_t type, std::span<const std::uint8_t> record, ByteReader& in) {
    // Every create record begins with the index of the object slot it fills.
    const std::uint32_t slot = in.u32();
    switch (type) {
      case kCreatePen: {
        PenSpec pen;
        pen.style = in.u32();
        pen.width = in.i32();
        in.skip(4);
        pen.color = colorRef(in.u32());
        if (in.ok()) p_.createPen(slot, pen);
        return;
      }
      case kExtCreatePen: {
        in.skip(16);  // the pattern bitmap's place, unused
        PenSpec pen;
        pen.style = in.u32();
        pen.width = in.u32();
        in.skip(4);  // brush style
        pen.color = colorRef(in.u32());
        constexpr std::uint32_t kGeometric = 0x00010000;
        if (!(pen.style & kGeometric)) pen.width = 0;  // cosmetic pens are one pixel wide
        if (in.ok()) p_.createPen(slot, pen);
        return;
      }
      case kCreateBrushIndirect: {
        const std::uint32_t style = in.u32();
        const QColor color = colorRef(in.u32());
        const std::uint32_t hatch = in.u32();
        if (in.ok()) p_.createBrush(slot, style, color, hatch);
        return;
      }
      case kCreateMonoBrush:
      case kCreateDibPatternBrushPt: {
        in.skip(4);  // colour usage
        const std::uint32_t infoAt = in.u32(), infoSize = in.u32(), bitsAt = in.u32(),
                            bitsSize = in.u32();
        if (!in.ok()) return;
        if (const auto pattern = recordBitmap(record, infoAt, infoSize, bitsAt, bitsSize))
          p_.createPatternBrush(slot, *pattern);
        else
          p_.createBrush(slot, 0, Qt::gray, 0);
        return;
      }
      case kExtCreateFontIndirectW: {
        FontSpec font;
        font.height = in.i32();
        in.skip(4);  // width
        font.escapement = in.i32();
        in.skip(4);  // orientation
        font.weight = in.i32();
        font.italic = in.u8();
        font.underline = in.u8();
        font.strikeOut = in.u8();
        in.skip(5);  // charset, precisions, quality, pitch
        // The face name holds at most 32 UTF-16 units. It stops at a zero unit or when fewer than
        // two bytes remain, so a short name never fails the reader here.
        for (int i = 0; i < 32 && in.remaining() >= 2; ++i) {
          const std::uint16_t c = in.u16();
          if (c == 0) break;
          font.family.append(QChar(c));
        }
        if (in.ok()) p_.createFont(slot, font);
        return;
      }
      default:
        // Only CreatePalette reaches here. Its slot gets a placeholder so that later select and
        // delete records find an object there.
        if (in.ok()) p_.createPlaceholder(slot);
        return;
    }
  }

  void clipRegion(ByteReader& in) {
    const std::uint32_t regionBytes = in.u32(), mode = in.u32();
    if (!in.ok()) return;
    // An empty region with any mode other than 5 changes nothing.
    if (regionBytes == 0) {
      if (mode == 5) p_.resetClip();  // copy of no region
      return;
    }
    in.skip(8);  // header size, type
    const std::uint32_t count = in.u32();
    in.skip(4 + 16);  // size, bounds
    // Each rectangle takes 16 bytes. The count is checked against the bytes left before anything
    // is reserved.
    if (!in.ok() || std::uint64_t(count) * 16 > in.remaining()) return;
    std::vector<QRectF> rects;
    rects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) rects.push_back(rectL(in));
    p_.clipDeviceRegion(rects, mode);
  }

  MetafilePlayer& p_;
};

// Requiring the full fixed header lets decode read the header size at offset 4 without a further
// length check.
bool sniff(std::span<const std::uint8_t> data) {
  return data.size() >= kHeaderBytes && loadLittleEndian<std::uint32_t>(data.data()) == kHeader &&
         loadLittleEndian<std::uint32_t>(data.data() + kSignatureAt) == kSignature;
}

DecodeResult decode(std::span<const std::uint8_t> data) {
  if (!sniff(data)) return decodeFailure(QStringLiteral("not an enhanced metafile"));
  ByteReader in(data);
  in.skip(8);
  const QRectF bounds = rectL(in);
  const QRectF frame = rectL(in);  // hundredths of a millimetre
  in.skip(4 + 4 + 4 + 4);          // signature, version, bytes, records
  const std::uint16_t handles = in.u16();
  in.skip(2 + 4 + 4 + 4);  // reserved, description, palette
  const QPointF devicePixels = pointL(in), deviceMm = pointL(in);
  if (!in.ok()) return decodeFailure(QStringLiteral("the metafile header is cut short"));

  // Without a usable reference device the scale is 96 dpi: 96 / 25.4 ≈ 3.78 pixels per millimetre.
  double pxPerMmX = kScreenDpi / kMmPerInch, pxPerMmY = pxPerMmX;
  // For example, a reference device of 1920 pixels over 508 mm gives 3.78 pixels per millimetre.
  if (devicePixels.x() > 0 && devicePixels.y() > 0 && deviceMm.x() > 0 && deviceMm.y() > 0)
    pxPerMmX = devicePixels.x() / deviceMm.x(), pxPerMmY = devicePixels.y() / deviceMm.y();
  // The picture covers the frame, in reference-device pixels; a file without
  // a frame covers its bounds, which are inclusive.
  QRectF deviceArea;
  QSizeF pictureSize;
  if (frame.width() > 0 && frame.height() > 0) {
    deviceArea = QRectF(frame.left() / 100 * pxPerMmX, frame.top() / 100 * pxPerMmY,
                        frame.width() / 100 * pxPerMmX, frame.height() / 100 * pxPerMmY);
    // A frame 2540 hundredths of a millimetre wide is 25.4 mm, so the picture is 96 pixels wide.
    pictureSize = QSizeF(frame.width() / 100 * kScreenDpi / kMmPerInch,
                         frame.height() / 100 * kScreenDpi / kMmPerInch);
  } else if (bounds.width() >= 0 && bounds.height() >= 0) {
    // Inclusive bounds from 0 to 99 give an area 100 pixels wide.
    deviceArea = bounds.adjusted(0, 0, 1, 1);
    pictureSize = deviceArea.size();
  } else {
    return decodeFailure(QStringLiteral("the metafile does not give its size"));
  }

  QString error;
  if (!metafileGuiReady(error)) return decodeFailure(error);
  const QSize size = metafilePictureSize(pictureSize.width(), pictureSize.height());
  QImage canvas = newMetafileCanvas(size, error);
  if (canvas.isNull()) return decodeFailure(error);
  {
    // The block ends the player's lifetime before metafileResult reads the canvas.
    MetafilePlayer player(canvas);
    // The header's handle count sizes the player's object table for the create, select and delete
    // records.
    player.setObjectCount(handles);
    player.setDevicePixelsPerMm(pxPerMmX, pxPerMmY);
    // Device coordinates are shifted so the area's corner lands at 0,0, then scaled to the canvas.
    // An area 200 wide on a canvas 100 wide halves every x.
    player.setDeviceToPicture(QTransform::fromTranslate(-deviceArea.left(), -deviceArea.top()) *
                              QTransform::fromScale(size.width() / deviceArea.width(),
                                                    size.height() / deviceArea.height()));
    EmfPlayer emf(player);
    // Records start right after the header, at the offset given by the header record's own size
    // field.
    std::size_t at = loadLittleEndian<std::uint32_t>(data.data() + 4);  // the header's size
    if (at < kHeaderBytes || at > data.size())
      return decodeFailure(QStringLiteral("the metafile header is damaged"));
    // A tail shorter than 8 bytes ends playback without an error, as does an end-of-file record. A
    // size below 8 or past the data fails the whole decode.
    while (data.size() - at >= 8) {
      const std::uint32_t type = loadLittleEndian<std::uint32_t>(data.data() + at);
      const std::uint32_t bytes = loadLittleEndian<std::uint32_t>(data.data() + at + 4);
      if (type == kEof) break;
      if (bytes < 8 || bytes > data.size() - at)
        return decodeFailure(QStringLiteral("a metafile record is damaged"));
      emf.play(type, data.subspan(at, bytes));
      at += bytes;
    }
  }
  return metafileResult(canvas);
}

}  // namespace

const Codec& emfCodec() {
  // EMF has no encoder, so it is a read-only format.
  static const Codec codec{ImageFormat::Emf, "EMF", sniff, guardedDecode<decode>, nullptr};
  return codec;
}

}  // namespace q24::imagefiles
