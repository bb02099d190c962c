#include "core/pages/imagefiles/MultiFrame.h"

#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/LibraryFrames.h"

#include <QFileInfo>
#include <limits>

namespace q24::imagefiles {

bool isMultiFrameFormat(ImageFormat format) {
  return format == ImageFormat::Gif || format == ImageFormat::Tiff || format == ImageFormat::Avi;
}

bool framesAllowed(std::int64_t count, std::int64_t width, std::int64_t height) {
  if (count <= 0 || !sizeAllowed(width, height)) return false;
  return count <= kMaxFrameBytes / (width * height * 3);
}

std::optional<int> frameCount(ImageFormat format, std::span<const std::uint8_t> data) {
  switch (format) {
    case ImageFormat::Gif:
      return gifFrameCount(data);
    case ImageFormat::Tiff:
      return tiffPageCount(data);
    case ImageFormat::Avi:
      return aviFrameCount(data);
    default: {
      const Codec* codec = codecFor(format);
      if (codec && codec->sniff && codec->sniff(data)) return 1;
      return std::nullopt;
    }
  }
}

FramesResult readFrames(ImageFormat format, std::span<const std::uint8_t> data) {
  switch (format) {
    case ImageFormat::Gif:
      return readGifFrames(data);
    case ImageFormat::Tiff:
      return readTiffPages(data);
    case ImageFormat::Avi:
      return readAviFrames(data, std::numeric_limits<int>::max());
    default:
      break;
  }
  FramesResult result;
  const Codec* codec = codecFor(format);
  if (!codec) {
    result.error = QStringLiteral("unknown image format");
    return result;
  }
  DecodeResult one = codec->decode(data);
  if (one.picture)
    result.frames.push_back(std::move(*one.picture));
  else
    result.error = one.error;
  return result;
}

bool writeFrames(ImageFormat format, std::span<const FrameRef> frames,
                 const FormatParameters& params, std::vector<std::uint8_t>& out, QString& error) {
  switch (format) {
    case ImageFormat::Gif:
      return writeGifFrames(frames, params, out, error);
    case ImageFormat::Tiff:
      return writeTiffPages(frames, params, out, error);
    case ImageFormat::Avi:
      return writeAviFrames(frames, params, out, error);
    default:
      error = QStringLiteral("%1 holds one picture only").arg(formatName(format));
      return false;
  }
}

FramesResult readFramesFromFile(const QString& path) {
  FramesResult result;
  const FileBytes file(path);
  if (!file.ok()) {
    result.error = file.error();
    return result;
  }
  return readFrames(detectFormat(file.bytes(), path), file.bytes());
}

bool writeFramesToFile(const QString& path, std::span<const FrameRef> frames,
                       const FormatParameters& params, QString& error) {
  const ImageFormat format = formatForExtension(QFileInfo(path).suffix());
  std::vector<std::uint8_t> bytes;
  if (!writeFrames(format, frames, params, bytes, error)) return false;
  return writeFileAtomically(path, bytes, error);
}

}  // namespace q24::imagefiles
