// Windows metafiles, with or without the placeable header: the common
// drawing records are played through QPainter onto white at the file's own
// size (the placeable header's box at 96 dpi, else the first window extent
// in logical units), scaled down to at most kMaxMetafileSide. The window,
// as the records set it, always maps onto the whole picture: mapping-mode
// and viewport records are skipped like every record the player does not
// know; objects it does not draw with still take their slot. Text is read as
// Latin-1. Needs a running QGuiApplication.
#include <algorithm>
#include <vector>

#include "core/pages/imagefiles/MetafilePlayer.h"
#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "core/pages/imagefiles/OwnCodecs.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {

namespace {

using namespace own;

// Renders Windows metafiles, with or without the placeable header, into a picture on a white
// canvas. decode finds the picture size from the placeable box or from the first window records,
// then plays every record through a MetafilePlayer set so that window maps onto the whole canvas.
// forEachRecord splits the record list for both the size scan and the drawing pass. play sends
// each record to playObject, playBitmap, playText or a direct player call. Object-creation records
// all go through playObject so that slot numbers stay aligned with the file's own numbering.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kHeaderBytes = 18;
constexpr double kScreenDpi = 96;
constexpr int kTwipsPerInch = 1440;

enum Function : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetPolyFillMode = 0x0106,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kRestoreDc = 0x0127,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kOffsetWindowOrg = 0x020F,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

// One record's function code and its parameter bytes, which are the record minus its six header
// bytes (size and function).
struct Record {
  std::uint16_t function = 0;
  std::span<const std::uint8_t> params;
};

// Splits the record list; false when a record's length is impossible.
template <class Visit>
bool forEachRecord(std::span<const std::uint8_t> data, std::size_t start, Visit visit) {
  // The loop keeps at no greater than data.size(): each step advances by at most the bytes that
  // remain, so the subtraction below cannot wrap.
  std::size_t at = start;
  while (data.size() - at >= 6) {
    // The size field counts 16-bit words, so it is doubled in 64 bits to avoid overflow; 3 words
    // gives 6 bytes, a record with no parameters.
    const std::uint64_t bytes =
        std::uint64_t(loadLittleEndian<std::uint32_t>(data.data() + at)) * 2;
    const std::uint16_t function = loadLittleEndian<std::uint16_t>(data.data() + at + 4);
    // The end record stops the walk before its size is checked.
    if (function == kEof) return true;
    if (bytes < 6 || bytes > data.size() - at) return false;
    // A visitor that returns false ends the walk early, which still counts as success.
    if (!visit(Record{function, data.subspan(at + 6, std::size_t(bytes) - 6)})) return true;
    at += std::size_t(bytes);
  }
  return true;  // a missing end record is forgiven
}

// The colour's lowest byte is red, then green, then blue; the top byte is ignored.
QColor colorRef(std::uint32_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Points are stored y first. The separate statement fixes the read order, so the second read is x.
QPointF pointYX(ByteReader& in) {
  const double y = in.i16();
  return {double(in.i16()), y};
}

// Four shorts in the order bottom, right, top, left.
QRectF boxBRTL(ByteReader& in) {
  const double bottom = in.i16(), right = in.i16(), top = in.i16(), left = in.i16();
  // The two corners are passed as given and not normalised, so a box with left > right keeps a
  // negative width.
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

std::vector<QPointF> pointsXY(ByteReader& in, std::size_t count) {
  std::vector<QPointF> points;
  // The length check comes before reserve, so a huge count from a short record never allocates;
  // the over-long skip instead leaves the reader failed for the caller's ok() check.
  if (count * 4 > in.remaining()) {
    in.skip(count * 4);  // fails the reader
    return points;
  }
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double x = in.i16();
    points.emplace_back(x, double(in.i16()));
  }
  return points;
}

QString latin1Text(std::span<const std::uint8_t> bytes) {
  // Text ends at the first NUL byte, or runs to the end of the span when there is none.
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
  return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                             qsizetype(end - bytes.begin()));
}

// The bitmap records: the source is a packed bitmap at the end of the record.
void playBitmap(MetafilePlayer& player, const Record& r) {
  // Every bitmap record begins with a 32-bit raster operation, read before the record is told
  // apart.
  ByteReader in(r.params);
  const std::uint32_t rop = in.u32();
  // Block transfers without a bitmap have one reserved field more: they fill
  // the destination with the brush.
  if ((r.function == kDibBitBlt && r.params.size() == 18) ||
      (r.function == kDibStretchBlt && r.params.size() == 22)) {
    // These sizes are the 4-byte raster operation, the skipped fields and four shorts (8 bytes):
    // 4+6+8 = 18 for the block transfer, 4+10+8 = 22 for the stretch.
    in.skip(r.function == kDibBitBlt ? 6 : 10);
    const double height = in.i16(), width = in.i16();
    const QPointF at = pointYX(in);
    if (in.ok()) player.patBlt(QRectF(at, QSizeF(width, height)), rop);
    return;
  }
  if (r.function == kStretchDib) in.skip(2);  // colour usage
  const bool stretch = r.function != kDibBitBlt;
  double srcHeight = 0, srcWidth = 0;
  // Only the stretching records carry their own source size; the plain block transfer copies a
  // source as big as its destination.
  if (stretch) srcHeight = in.i16(), srcWidth = in.i16();
  const QPointF source = pointYX(in);
  const double height = in.i16(), width = in.i16();
  const QPointF at = pointYX(in);
  if (!stretch) srcHeight = height, srcWidth = width;
  if (!in.ok()) return;
  // The packed bitmap starts right after the last fixed field, wherever the reader stopped.
  const auto image = metafileBitmap(r.params.subspan(in.position()));
  if (!image) return;
  // Device-independent stretches count the source from the bottom row.
  const double sourceTop =
      r.function == kStretchDib ? image->height() - source.y() - srcHeight : source.y();
  player.bitmap(*image, QRectF(source.x(), sourceTop, srcWidth, srcHeight),
                QRectF(at, QSizeF(width, height)), rop);
}

void playText(MetafilePlayer& player, const Record& r) {
  ByteReader in(r.params);
  if (r.function == kTextOut) {
    // A negative length counts as empty. The string is padded to an even byte count before the
    // position that follows, so length 3 takes 4 bytes.
    const std::size_t length = std::max<std::int16_t>(in.i16(), 0);
    const auto text = in.take(length + length % 2);
    const QPointF at = pointYX(in);
    if (in.ok()) player.text(at, latin1Text(text.first(length)), std::nullopt);
    return;
  }
  // The extended form stores the position first, then the length and the option flags.
  const QPointF at = pointYX(in);
  const std::size_t length = std::max<std::int16_t>(in.i16(), 0);
  const std::uint16_t options = in.u16();
  std::optional<QRectF> opaque;
  // Either flag means a rectangle is present and must be read past, but only the opaque flag
  // 0x0002 makes the player fill it.
  if (options & 0x0006) {  // opaque or clipped: a rectangle follows
    const double left = in.i16(), top = in.i16(), right = in.i16(), bottom = in.i16();
    if (options & 0x0002) opaque = QRectF(QPointF(left, top), QPointF(right, bottom));
  }
  // The string is the last field read here, so no padding is taken off.
  const auto text = in.take(length);
  if (in.ok()) player.text(at, latin1Text(text), opaque);
}

void playObject(MetafilePlayer& player, const Record& r) {
  // With every slot taken the record is ignored and creates nothing.
  const auto slot = player.firstFreeSlot();
  if (!slot) return;
  ByteReader in(r.params);
  switch (r.function) {
    case kCreatePenIndirect: {
      PenSpec pen;
      pen.style = in.u16();
      // The pen width is the x of a point; the y that follows is skipped.
      pen.width = in.i16();
      in.skip(2);
      pen.color = colorRef(in.u32());
      player.createPen(*slot, pen);
      return;
    }
    case kCreateBrushIndirect: {
      const std::uint16_t style = in.u16();
      const QColor color = colorRef(in.u32());
      // The brush's third field, after style and colour, is read here and passed last.
      player.createBrush(*slot, style, color, in.u16());
      return;
    }
    case kCreateFontIndirect: {
      FontSpec font;
      font.height = in.i16();
      in.skip(2);  // width
      font.escapement = in.i16();
      in.skip(2);  // orientation
      font.weight = in.i16();
      font.italic = in.u8();
      font.underline = in.u8();
      font.strikeOut = in.u8();
      in.skip(5);  // charset, precisions, quality, pitch
      // The face name is at most 32 bytes and is cut at its first NUL.
      font.family = latin1Text(in.take(std::min<std::size_t>(32, in.remaining())));
      player.createFont(*slot, font);
      return;
    }
    case kDibCreatePatternBrush: {
      in.skip(4);  // style, colour usage
      // The packed bitmap follows the 4 bytes of style and colour usage; when it cannot be read, a
      // solid gray brush fills the slot.
      if (const auto pattern =
              metafileBitmap(r.params.subspan(std::min<std::size_t>(4, r.params.size()))))
        player.createPatternBrush(*slot, *pattern);
      else
        player.createBrush(*slot, 0, Qt::gray, 0);
      return;
    }
    case kCreatePatternBrush:
      player.createBrush(*slot, 0, Qt::gray, 0);
      return;
    default:
      // Palettes and regions get a placeholder so that they still take up a slot, which
      // SelectObject and DeleteObject numbering depends on.
      player.createPlaceholder(*slot);
      return;
  }
}

// Lists exactly the records that playObject handles; anything listed here is never drawn by the
// switches in play.
bool isObjectCreation(std::uint16_t function) {
  return function == kCreatePenIndirect || function == kCreateBrushIndirect ||
         function == kCreateFontIndirect || function == kDibCreatePatternBrush ||
         function == kCreatePatternBrush || function == kCreatePalette || function == kCreateRegion;
}

void play(MetafilePlayer& player, const Record& r) {
  // Creation records are handled first, so each one takes a slot before any other handling.
  if (isObjectCreation(r.function)) return playObject(player, r);
  ByteReader in(r.params);
  // These cases read their own fields or hand the record on without an ok() check of their own.
  switch (r.function) {
    case kSaveDc:
      player.saveDc();
      return;
    case kRestoreDc:
      player.restoreDc(in.i16());
      return;
    case kSetBkMode:
      player.setBkMode(in.u16());
      return;
    case kSetPolyFillMode:
      player.setPolyFillMode(in.u16());
      return;
    case kSetTextAlign:
      player.setTextAlign(in.u16());
      return;
    case kSetBkColor:
      player.setBkColor(colorRef(in.u32()));
      return;
    case kSetTextColor:
      player.setTextColor(colorRef(in.u32()));
      return;
    case kSelectObject:
      player.selectObject(in.u16());
      return;
    case kDeleteObject:
      player.deleteObject(in.u16());
      return;
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
      playBitmap(player, r);
      return;
    case kTextOut:
    case kExtTextOut:
      playText(player, r);
      return;
    default:
      break;
  }
  // Records of fixed fields: read all, then act only when they were there.
  switch (r.function) {
    case kSetWindowOrg: {
      const QPointF p = pointYX(in);
      if (in.ok()) player.setWindowOrg(p);
      return;
    }
    case kSetWindowExt: {
      const QPointF p = pointYX(in);
      // The point's x and y become the extent's width and height.
      if (in.ok()) player.setWindowExt({p.x(), p.y()});
      return;
    }
    case kOffsetWindowOrg: {
      const QPointF p = pointYX(in);
      if (in.ok()) player.offsetWindowOrg(p);
      return;
    }
    case kScaleWindowExt: {
      // The four shorts are stored y denominator first, then y numerator, x denominator and x
      // numerator, and are passed in x-first order.
      const double yDenom = in.i16(), yNum = in.i16(), xDenom = in.i16(), xNum = in.i16();
      if (in.ok()) player.scaleWindowExt(xNum, xDenom, yNum, yDenom);
      return;
    }
    case kMoveTo:
    case kLineTo: {
      const QPointF p = pointYX(in);
      if (!in.ok()) return;
      if (r.function == kMoveTo)
        player.moveTo(p);
      else
        player.lineTo(p);
      return;
    }
    case kRectangle:
    case kEllipse:
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const QRectF box = boxBRTL(in);
      if (!in.ok()) return;
      if (r.function == kRectangle) player.rectangle(box);
      if (r.function == kEllipse) player.ellipse(box);
      if (r.function == kIntersectClipRect) player.intersectClip(box);
      if (r.function == kExcludeClipRect) player.excludeClip(box);
      return;
    }
    case kRoundRect: {
      const double height = in.i16(), width = in.i16();
      const QRectF box = boxBRTL(in);
      if (in.ok()) player.roundRect(box, {width, height});
      return;
    }
    case kArc:
    case kPie:
    case kChord: {
      const QPointF end = pointYX(in), start = pointYX(in);
      const QRectF box = boxBRTL(in);
      if (in.ok())
        player.arc(box, start, end,
                   r.function == kArc   ? ArcKind::Arc
                   : r.function == kPie ? ArcKind::Pie
                                        : ArcKind::Chord);
      return;
    }
    case kPolygon:
    case kPolyline: {
      // A negative point count counts as zero; a count larger than the data fails the reader, and
      // the shape is skipped.
      const std::size_t count = std::max<std::int16_t>(in.i16(), 0);
      const auto points = pointsXY(in, count);
      if (!in.ok()) return;
      if (r.function == kPolygon)
        player.polygon(points);
      else
        player.polyline(points);
      return;
    }
    case kPolyPolygon: {
      // Each figure's point count comes first, then all points of all figures. For example, counts
      // 3 and 4 give 7 points, or 28 bytes.
      const std::size_t figures = in.u16();
      std::vector<std::uint32_t> counts;
      std::size_t total = 0;
      // The loop stops once the reader fails, so a cut-off count list is not padded out.
      for (std::size_t i = 0; i < figures && in.ok(); ++i) total += counts.emplace_back(in.u16());
      const auto points = pointsXY(in, total);
      if (in.ok()) player.polyPolygon(points, counts);
      return;
    }
    case kSetPixel: {
      const QColor color = colorRef(in.u32());
      const QPointF p = pointYX(in);
      if (in.ok()) player.setPixel(p, color);
      return;
    }
    case kPatBlt: {
      const std::uint32_t rop = in.u32();
      const double height = in.i16(), width = in.i16();
      const QPointF at = pointYX(in);
      if (in.ok()) player.patBlt(QRectF(at, QSizeF(width, height)), rop);
      return;
    }
    default:
      return;  // not drawn
  }
}

// A placeable file only needs its four key bytes. A plain file needs type 1 or 2, a header of 9
// words and version 0x0100 or 0x0300.
bool sniff(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  if (in.u32() == kPlaceableKey) return in.ok();
  in.seek(0);
  const std::uint16_t type = in.u16(), headerWords = in.u16(), version = in.u16();
  return in.ok() && (type == 1 || type == 2) && headerWords == 9 &&
         (version == 0x0100 || version == 0x0300);
}

// Reads the optional 22-byte placeable header and then the 18-byte standard header, chooses the
// window and its scale, and then plays the records onto a canvas of the resulting size.
DecodeResult decode(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  std::optional<QRectF> window;
  double pixelsPerUnit = 1;
  if (in.u32() == kPlaceableKey) {
    in.skip(2);  // handle
    const double left = in.i16(), top = in.i16(), right = in.i16(), bottom = in.i16();
    const int unitsPerInch = in.u16();
    in.skip(6);  // reserved, checksum
    window = QRectF(QPointF(left, top), QPointF(right, bottom));
    // A units-per-inch of zero falls back to twips. For example, a box 1440 wide at 1440 units per
    // inch gives 96 / 1440 × 1440 = 96 pixels.
    pixelsPerUnit = kScreenDpi / (unitsPerInch > 0 ? unitsPerInch : kTwipsPerInch);
  } else {
    in.seek(0);
  }
  const std::size_t headerAt = in.position();
  const std::uint16_t type = in.u16(), headerWords = in.u16();
  in.skip(2 + 4);  // version, size
  const std::uint16_t objects = in.u16();
  in.skip(4 + 2);  // largest record, unused
  // Unlike sniff, decode accepts any header of at least 9 words and does not check the version.
  if (!in.ok() || (type != 1 && type != 2) || headerWords < kHeaderBytes / 2)
    return decodeFailure(QStringLiteral("not a Windows metafile"));
  // Records begin after the header's own stated length, so a longer header is skipped whole.
  const std::size_t recordsAt = headerAt + std::size_t(headerWords) * 2;
  if (recordsAt > data.size()) return decodeFailure(QStringLiteral("the metafile is cut short"));

  // Without the placeable header the size is the first window the records set.
  if (!window || window->width() == 0 || window->height() == 0) {
    std::optional<QPointF> origin, extent;
    const bool ok = forEachRecord(data, recordsAt, [&](const Record& r) {
      ByteReader params(r.params);
      const QPointF p = pointYX(params);
      // A window origin only counts when it comes before the first extent. The scan stops at that
      // extent, so later origins are never seen.
      if (params.ok() && r.function == kSetWindowOrg && !origin) origin = p;
      if (params.ok() && r.function == kSetWindowExt && !extent) extent = p;
      // Each record's first four bytes are read as a point, but only window origin and extent
      // records use it.
      return !extent;
    });
    if (!ok) return decodeFailure(QStringLiteral("a metafile record is damaged"));
    if (!extent || extent->x() == 0 || extent->y() == 0)
      return decodeFailure(QStringLiteral("the metafile does not give its size"));
    window = QRectF(origin.value_or(QPointF()), QSizeF(extent->x(), extent->y()));
    // The window is then in logical units and maps one unit to one pixel, replacing any scale
    // taken from a zero-sized placeable box.
    pixelsPerUnit = 1;
  }

  QString error;
  if (!metafileGuiReady(error)) return decodeFailure(error);
  // The absolute sizes make a flipped window still give a positive size. The test expects 30000 ×
  // 15000 at 1 unit per inch to become 4096 × 2048.
  const QSize size = metafilePictureSize(std::abs(window->width()) * pixelsPerUnit,
                                         std::abs(window->height()) * pixelsPerUnit);
  QImage canvas = newMetafileCanvas(size, error);
  if (canvas.isNull()) return decodeFailure(error);
  bool ok = true;
  {
    // The player lives in this block so that it, and the painting it does through QPainter, is
    // finished before the canvas is handed on.
    MetafilePlayer player(canvas);
    player.setObjectCount(objects);
    player.setMapMode(kMapAnisotropic);
    // The viewport is the whole canvas and the window is the chosen box, so in anisotropic mapping
    // the box fills the picture; window records played later change only the window.
    player.setViewportExt(QSizeF(size));
    player.setWindowOrg(window->topLeft());
    player.setWindowExt(window->size());
    ok = forEachRecord(data, recordsAt, [&](const Record& r) {
      play(player, r);
      return true;
    });
  }
  // A damaged record fails the whole decode even after earlier records have been drawn.
  if (!ok) return decodeFailure(QStringLiteral("a metafile record is damaged"));
  return metafileResult(canvas);
}

}  // namespace

const Codec& wmfCodec() {
  // The codec is built once, on the first call, and the same object is returned each time after
  // that.
  static const Codec codec{ImageFormat::Wmf, "WMF", sniff, guardedDecode<decode>, nullptr};
  return codec;
}

}  // namespace q24::imagefiles
