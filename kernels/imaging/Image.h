#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "kernels/planes/Plane.h"

// The imaging layer: bulk pixel operations over plane memory. Every image is
// seen in its storage order: row 0 is the first stored row, which on the
// program's bottom-up planes is the bottom image row. Columns, rows, regions,
// anchors, quadrangles and maps are all given in these stored coordinates, and
// no operation flips rows, so a kernel row that comes first applies to the row
// below on screen, and y grows upwards on screen.
namespace q24::imaging {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 5;

struct LibraryVersion {
  int major = kVersionMajor;
  int minor = kVersionMinor;
};
// The version callers test before offering the operations of 2.5 and later.
constexpr LibraryVersion libraryVersion() {
  return {};
}

enum class Status {
  Ok,
  BadImage,         // no memory, a depth the operation does not take, or a negative size
  BadRoi,           // a region of interest that leaves its image, or a bad channel number
  ChannelMismatch,  // the images (after their channels of interest) differ in channel count
  BadArgument,      // a kernel, level count, interpolation or map the operation cannot use
  BadQuadrangle,    // a concave, self-crossing or degenerate quadrangle; nothing was written
};

enum class Depth : std::uint8_t {
  U8,   // one byte per channel
  F32,  // one float per channel
  Bit1  // one bit per pixel, the most significant bit of each byte first
};

// A rectangle of stored columns and rows plus a channel of interest: 0 means
// every channel, 1..3 one stored channel (1 blue, 2 green, 3 red on the
// program's 3-channel planes).
struct Roi {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int channel = 0;
};

// Bytes in one row of `width` pixels aligned to 4 bytes.
constexpr int alignedStride(int width, int channels, Depth depth) {
  const long long bits = depth == Depth::Bit1  ? (long long)width
                         : depth == Depth::F32 ? 32LL * width * channels
                                               : 8LL * width * channels;
  return int((bits + 31) / 32 * 4);
}
static_assert(alignedStride(5, 3, Depth::U8) == 16);
static_assert(alignedStride(33, 1, Depth::Bit1) == 8);
static_assert(alignedStride(3, 1, Depth::F32) == 12);

// A descriptor over pixel memory that someone else owns. Copying it copies the
// description only; dropping it releases the descriptor and never the memory.
struct Image {
  std::uint8_t* data = nullptr;  // first stored row
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 or 3 (1..4 for float images)
  int stride = 0;    // bytes per stored row
  Depth depth = Depth::U8;
  std::optional<Roi> roi;

  bool valid() const { return data != nullptr && width > 0 && height > 0 && channels > 0; }
  std::uint8_t* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
  float* floatRow(int y) const { return reinterpret_cast<float*>(row(y)); }
  int bytesPerPixel() const { return depth == Depth::F32 ? 4 * channels : channels; }
  std::size_t byteSize() const { return std::size_t(stride) * std::size_t(height); }
};

// The four kinds of descriptor every caller uses, over memory it owns; the
// stride is the 4-byte aligned row length.
Image rgbHeader(std::uint8_t* data, int width, int height);
Image grayHeader(std::uint8_t* data, int width, int height);
Image floatHeader(float* data, int width, int height, int channels = 1);
Image bitHeader(std::uint8_t* data, int width, int height);
// A descriptor over a plane (its own stride, 1 or 3 channels).
Image imageOf(const PlaneView& plane);

// The same descriptor with a region of interest, or with none.
Image withRoi(Image image, const Roi& roi);
Image withChannel(Image image, int channel);  // the whole image, one channel of interest
Image withoutRoi(Image image);

// The rectangle an operation works on: the region of interest, or the whole image.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
Area areaOf(const Image& image);
int channelOf(const Image& image);  // 0 = all channels
// Bytes of pixel data in one row (the stride may be larger).
int rowBytes(const Image& image);
// Channels an operation sees: 1 with a channel of interest, else all.
int workChannels(const Image& image);

// Status::Ok when the image has memory of the given depth, its region lies
// inside it and its channel of interest names one of its channels.
Status checkImage(const Image& image, Depth depth = Depth::U8);

// An image that owns its memory (zero-filled, rows aligned to 4 bytes).
// Move-only; the memory never moves while it lives.
class OwnedImage {
 public:
  OwnedImage() = default;
  OwnedImage(int width, int height, int channels, Depth depth = Depth::U8);
  // Without zero-filling, for scratch images whose pixels are all written
  // before they are read.
  static OwnedImage uninitialised(int width, int height, int channels, Depth depth = Depth::U8);
  OwnedImage(OwnedImage&&) noexcept = default;
  OwnedImage& operator=(OwnedImage&&) noexcept = default;

  bool empty() const { return !bytes_; }
  // The descriptor, including the region of interest set on this image.
  const Image& image() const { return image_; }
  operator const Image&() const { return image_; }
  void setRoi(const Roi& roi) { image_.roi = roi; }
  void clearRoi() { image_.roi.reset(); }
  // Frees the memory; the image becomes empty.
  void release();

 private:
  struct Uninitialised {};
  OwnedImage(int width, int height, int channels, Depth depth, Uninitialised);

  std::unique_ptr<std::uint8_t[]> bytes_;
  Image image_;
};

// An owned 8-bit image of 1 or 3 channels, or a float image of 1..4.
OwnedImage allocateImage(int width, int height, int channels);
OwnedImage allocateFloatImage(int width, int height, int channels = 1);
// A copy of every pixel of the whole image (not only its region) with the
// same region of interest; rows are re-aligned to 4 bytes.
OwnedImage cloneImage(const Image& image);

}  // namespace q24::imaging
