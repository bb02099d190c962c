/*
 * Loads and saves pictures through the codec registry. FileBytes supplies a file's bytes, mapped
 * when possible and copied otherwise. loadImageFile detects the format from those bytes, picks the
 * codec and decodes. Saving runs the other way: encodeForName chooses the codec by file name, and
 * writeFileAtomically puts the bytes in place. An out-of-memory error in either codec call becomes
 * an error message instead of escaping.
 */
#include "core/pages/imagefiles/ImageIO.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24::imagefiles {

// Owns the open file, which must stay open while its mapping is in use, and the fallback copy.
// bytes_ points into one of them, so it stays valid for the FileBytes object's lifetime.
struct FileBytes::Impl {
  QFile file;
  QByteArray copy;  // when the file cannot be mapped
};

FileBytes::FileBytes(const QString& path) : impl_(new Impl) {
  impl_->file.setFileName(path);
  if (!impl_->file.open(QIODevice::ReadOnly)) {
    error_ = QStringLiteral("cannot open %1: %2").arg(path, impl_->file.errorString());
    return;
  }
  const qint64 size = impl_->file.size();
  // A zero-sized file is reported as empty, and a negative size also fails here.
  if (size <= 0) {
    error_ = QStringLiteral("%1 is empty").arg(path);
    return;
  }
  if (uchar* mapped = impl_->file.map(0, size)) {
    bytes_ = {mapped, std::size_t(size)};
  } else {
    impl_->copy = impl_->file.readAll();
    // A short read counts as a failure, not as a truncated picture.
    if (impl_->copy.size() != size) {
      error_ = QStringLiteral("cannot read %1: %2").arg(path, impl_->file.errorString());
      return;
    }
    bytes_ = {reinterpret_cast<const std::uint8_t*>(impl_->copy.constData()),
              std::size_t(impl_->copy.size())};
  }
  ok_ = true;
}

FileBytes::~FileBytes() {
  delete impl_;
}

LoadResult loadImageFile(const QString& path) {
  LoadResult result;
  // file must outlive the decode call, because its bytes may be a mapping of the open file.
  const FileBytes file(path);
  if (!file.ok()) {
    result.error = file.error();
    return result;
  }
  // format is stored before the codec lookup, so a failed load still reports what was detected.
  result.format = detectFormat(file.bytes(), path);
  const Codec* codec = codecFor(result.format);
  if (!codec) {
    result.error = QStringLiteral("%1: unknown image format").arg(path);
    return result;
  }
  DecodeResult decoded;
  try {
    decoded = codec->decode(file.bytes());
  } catch (const std::bad_alloc&) {
    decoded.error = QStringLiteral("out of memory while reading %1").arg(path);
  }
  if (!decoded.picture) {
    // A codec that fails without an error text gets a generic message naming the path.
    result.error =
        decoded.error.isEmpty() ? QStringLiteral("cannot decode %1").arg(path) : decoded.error;
    return result;
  }
  result.picture = std::move(decoded.picture);
  return result;
}

bool encodeForName(const QString& path, const PlaneView& image, FormatParameters params,
                   std::vector<std::uint8_t>& out, QString& error) {
  const ImageFormat format = writeFormatForName(path);
  const Codec* codec = codecFor(format);
  if (!codec || !codec->encode) {
    error =
        QStringLiteral("no image format writes files named \"%1\"").arg(QFileInfo(path).fileName());
    return false;
  }
  // params is a copy, so the lower-cased extension set here reaches only this codec call.
  params.targetExtension = QFileInfo(path).suffix().toLower();
  try {
    return codec->encode(image, params, out, error);
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("out of memory while writing %1").arg(path);
    return false;
  }
}

bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error) {
  QSaveFile file(path);
  // Without the direct-write fallback, a folder where no temporary file can be made fails the save
  // instead of having the target written in place.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  const qint64 written =
      file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  if (written != qint64(bytes.size())) {
    error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // Cancelling before commit makes commit discard the temporary file and leave the target as it
    // was.
    file.cancelWriting();
    file.commit();
    return false;
  }
  if (!file.commit()) {
    error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

bool saveImageFile(const QString& path, const PlaneView& image, const FormatParameters& params,
                   QString& error) {
  std::vector<std::uint8_t> bytes;
  if (!encodeForName(path, image, params, bytes, error)) return false;
  return writeFileAtomically(path, bytes, error);
}

FormatParameters mergeFileParameters(FormatParameters base, const FormatParameters& f,
                                     ImageFormat format) {
  switch (format) {
    case ImageFormat::Bmp:
      base.bmpCompression = f.bmpCompression;
      base.bmpVersion = f.bmpVersion;
      break;
    case ImageFormat::Gif:
      base.gifVersion = f.gifVersion;
      base.gifInterlaced = f.gifInterlaced;
      base.gifTransparent = f.gifTransparent;
      break;
    case ImageFormat::Jpeg:
      base.jpegColorSpace = f.jpegColorSpace;
      base.jpegProgressive = f.jpegProgressive;
      base.jpegQuality = f.jpegQuality;
      break;
    case ImageFormat::Pcx:
      base.pcxCompression = f.pcxCompression;
      base.pcxVersion = f.pcxVersion;
      break;
    case ImageFormat::Tiff:
      base.tiffCompression = f.tiffCompression;
      break;
    case ImageFormat::Png:
      base.pngInterlaced = f.pngInterlaced;
      break;
    case ImageFormat::Avi:
      base.aviUncompressed = f.aviUncompressed;
      break;
    default:
      break;
  }
  // Depth and frame count are taken for every format, including formats that have no writer
  // settings of their own.
  base.bitsPerPixel = f.bitsPerPixel;
  base.frameCount = f.frameCount;
  return base;
}

}  // namespace q24::imagefiles
