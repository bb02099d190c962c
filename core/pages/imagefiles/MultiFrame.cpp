/*
 * Reads and writes pictures that may hold several frames or pages. GIF, TIFF and AVI are sent to
 * their own frame readers and writers. Every other format goes through its codec, as a single
 * picture. The file helpers add reading the bytes and detecting the format on the way in, and
 * choosing the format by suffix and writing atomically on the way out.
 */
#include "core/pages/imagefiles/MultiFrame.h"

#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/pages/imagefiles/LibraryFrames.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

namespace q24::imagefiles {

bool isMultiFrameFormat(ImageFormat format) {
  return format == ImageFormat::Gif || format == ImageFormat::Tiff || format == ImageFormat::Avi;
}

bool framesAllowed(std::int64_t count, std::int64_t width, std::int64_t height) {
  if (count <= 0 || !sizeAllowed(width, height)) return false;
  // Dividing the byte budget by one frame's size, instead of multiplying count by it, keeps the
  // product from overflowing. For example, a 1000 x 1000 frame takes 3,000,000 bytes, so the
  // budget divided by that is the largest count allowed.
  return count <= kMaxFrameBytes / (width * height * 3);
}

// Copies the overlapping top-left area of `picture`, 3 bytes per pixel, and leaves the rest in the
// fill colour. For example, a 100x50 picture fitted to 80x60 copies 50 rows of 240 bytes each, and
// the last 10 rows stay filled.
PlaneBuffer fittedFrame(const PlaneView& picture, int width, int height, std::uint8_t blue,
                        std::uint8_t green, std::uint8_t red) {
  PlaneBuffer out(width, height, 3);
  out.fill(blue, green, red);
  const PlaneView to = out.view();
  const int rows = std::min(height, picture.height);
  const std::size_t bytes = std::size_t(std::min(width, picture.width)) * 3;
  for (int y = 0; y < rows; ++y) std::memcpy(to.row(y), picture.row(y), bytes);
  return out;
}

std::optional<std::vector<FrameInfo>> frameInfos(ImageFormat format,
                                                 std::span<const std::uint8_t> data) {
  switch (format) {
    case ImageFormat::Gif:
      return gifFrameInfos(data);
    case ImageFormat::Tiff:
      return tiffPageInfos(data);
    case ImageFormat::Avi:
      return aviFrameInfos(data);
    default:
      return std::nullopt;
  }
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
      // A single-picture format counts as one frame only when its codec can sniff the data;
      // otherwise no count is given.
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
      // AVI is read with no practical limit on the number of frames.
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
  // Other formats decode once; a failed decode passes on the codec's error and leaves no frames.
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
  // Detection is given both the bytes and the path.
  return readFrames(detectFormat(file.bytes(), path), file.bytes());
}

bool writeFramesToFile(const QString& path, std::span<const FrameRef> frames,
                       const FormatParameters& params, QString& error) {
  // The format comes from the path's suffix alone.
  const ImageFormat format = formatForExtension(QFileInfo(path).suffix());
  std::vector<std::uint8_t> bytes;
  if (!writeFrames(format, frames, params, bytes, error)) return false;
  // The file is written only after encoding succeeds.
  return writeFileAtomically(path, bytes, error);
}

}  // namespace q24::imagefiles
