/*
 * Shared helpers for the hand-written codecs: building decode results, allocating output pictures,
 * indexing a picture's colours and checking encoder input. Failures come back as a reason in a
 * QString; newPicture turns both a refused size and a failed allocation into one.
 */
#include "core/pages/imagefiles/OwnCodecSupport.h"

#include <new>
#include <unordered_map>

namespace q24::imagefiles::own {

DecodeResult decodeFailure(const QString& why) {
  return {std::nullopt, why};
}

// The picture is emplaced and the error left empty, which marks success.
DecodeResult decodeSuccess(PlaneBuffer image, const FormatParameters& params) {
  DecodeResult result;
  result.picture.emplace();
  result.picture->image = std::move(image);
  result.picture->params = params;
  return result;
}

// The size check comes before the allocation, and a bad_alloc from the buffer becomes an error
// instead of leaving the codec.
std::optional<PlaneBuffer> newPicture(std::int64_t width, std::int64_t height, QString& error) {
  if (!sizeAllowed(width, height)) {
    error = QStringLiteral("image size %1 x %2 is not allowed").arg(width).arg(height);
    return std::nullopt;
  }
  try {
    return PlaneBuffer(int(width), int(height), 3);
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("not enough memory for a %1 x %2 image").arg(width).arg(height);
    return std::nullopt;
  }
}

std::optional<IndexedPicture> indexColors(const PlaneView& image, int maxColors) {
  IndexedPicture out;
  out.indices.resize(std::size_t(image.width) * std::size_t(image.height));
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  std::size_t i = 0;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* p = image.row(y);
    for (int x = 0; x < image.width; ++x, p += 3) {
      // Blue, green and red packed into the low 24 bits, so each distinct colour has one key.
      const std::uint32_t key = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
      // The new colour gets the next palette index; with maxColors colours already stored, it is
      // one too many. Example: maxColors 2 and a third distinct colour give nothing.
      auto [it, added] = seen.try_emplace(key, std::uint8_t(out.palette.size()));
      if (added) {
        if (int(out.palette.size()) == maxColors) return std::nullopt;
        out.palette.push_back({p[0], p[1], p[2]});
      }
      out.indices[i++] = it->second;
    }
  }
  return out;
}

bool encodableImage(const PlaneView& image, QString& error) {
  if (!image.valid() || image.channels != 3) {
    error = QStringLiteral("no 24-bit picture to write");
    return false;
  }
  return true;
}

}  // namespace q24::imagefiles::own
