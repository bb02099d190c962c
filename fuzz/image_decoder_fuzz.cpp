// One libFuzzer target per library decoder, chosen at build time by
// Q24_FUZZ_CODEC (png, jpeg, tiff, gif, jp2, j2k or avi). Each input is decoded as a single
// picture and, for the multi-frame formats, counted, walked (whose frames,
// when it tells them, must be as many as the count) and read frame by frame;
// anything may fail, nothing may crash, leak or read out of bounds. The
// pixel limit is lowered so that a claimed huge size is refused instead of
// reported as running out of memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/LibraryFrames.h"

namespace {

using namespace q24::imagefiles;

// Two steps, so that Q24_FUZZ_CODEC is replaced before the names are joined.
#define Q24_JOIN(a, b) a##b
#define Q24_CODEC_OF(name) Q24_JOIN(name, Codec)
const Codec& codec() {
  return Q24_CODEC_OF(Q24_FUZZ_CODEC)();
}

// The structure walk agrees with the count whenever it answers.
void checkWalk(std::span<const std::uint8_t> bytes) {
  const std::optional<std::vector<FrameInfo>> frames = frameInfos(codec().format, bytes);
  if (frames && std::optional<int>(int(frames->size())) != frameCount(codec().format, bytes))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pixelLimit() = 4'000'000;
  const std::span<const std::uint8_t> bytes(data, size);
  const DecodeResult one = codec().decode(bytes);
  if (one.picture && (one.picture->image.width() <= 0 || one.picture->image.channels() != 3))
    __builtin_trap();
  switch (codec().format) {
    case ImageFormat::Gif:
      checkWalk(bytes);
      (void)readGifFrames(bytes);
      break;
    case ImageFormat::Tiff:
      checkWalk(bytes);
      (void)readTiffPages(bytes);
      break;
    case ImageFormat::Jpeg: {
      // The thumbnail read: decoded at a reduced scale.
      int width = 0, height = 0;
      const DecodeResult small = decodeJpegReduced(bytes, 96, width, height);
      if (small.picture && small.picture->image.width() > width) __builtin_trap();
      break;
    }
    case ImageFormat::Avi:
      checkWalk(bytes);
      (void)readAviFrames(bytes, 4);
      break;
    default:
      break;
  }
  return 0;
}
