/*
 * Builds a small preview of a picture file through the program's decoders. Files over the byte
 * limit are refused before reading. JPEG content is decoded at a reduced scale, and other detected
 * formats are decoded whole. The result becomes a QImage scaled down to fit longSide. Failures,
 * running out of memory among them, return a null image with an error text.
 */
#include "core/pages/Thumbnails.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

#include "core/pages/PlaneImages.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/LibraryCodecs.h"

namespace q24 {

Thumbnail readThumbnail(const QString& path, int longSide, std::int64_t maxFileBytes) {
  Thumbnail out;
  // A side of 0 or less becomes 1, so the scaling bound below is always positive.
  longSide = std::max(longSide, 1);
  if (const QFileInfo info(path); info.isFile() && info.size() > maxFileBytes) {
    // The size is shown in whole megabytes by shifting off 20 bits, so 3,500,000 bytes shows as 3
    // MB.
    out.error = QStringLiteral("too large to preview (%1 MB)").arg(info.size() >> 20);
    return out;
  }
  try {
    const imagefiles::FileBytes file(path);
    if (!file.ok()) {
      out.error = file.error();
      return out;
    }
    imagefiles::DecodeResult decoded;
    if (imagefiles::jpegCodec().sniff(file.bytes())) {
      decoded = imagefiles::decodeJpegReduced(file.bytes(), longSide, out.width, out.height);
    } else if (const imagefiles::Codec* codec =
                   imagefiles::codecFor(imagefiles::detectFormat(file.bytes(), path))) {
      decoded = codec->decode(file.bytes());
      if (decoded.picture) {
        out.width = decoded.picture->image.width();
        out.height = decoded.picture->image.height();
      }
    } else {
      out.error = QStringLiteral("unknown image format");
      return out;
    }
    if (!decoded.picture || decoded.picture->image.empty()) {
      out.error = decoded.error.isEmpty() ? QStringLiteral("cannot decode") : decoded.error;
      return out;
    }
    QImage image = imageFromPlane(decoded.picture->image.view());
    if (!image.isNull() && std::max(image.width(), image.height()) > longSide)
      image = image.scaled(longSide, longSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull()) {
      out.error = QStringLiteral("out of memory");
      return out;
    }
    out.image = std::move(image);
  } catch (const std::bad_alloc&) {
    out.error = QStringLiteral("out of memory");
  }
  return out;
}

}  // namespace q24
