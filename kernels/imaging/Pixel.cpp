/*
 * Reads and writes one pixel by stored column and row. Both functions refuse invalid and float
 * images and check bounds with the shared unsigned test. They then either address one bit of a
 * 1-bit row, most significant bit first, or copy up to three interleaved channel bytes.
 */
#include "kernels/imaging/Pixel.h"

namespace q24::imaging {

namespace {

bool inside(const Image& image, int x, int y) {
  // Casting to unsigned turns a negative coordinate into a huge value, so one comparison per axis
  // rejects both x = -1 and x = width.
  return unsigned(x) < unsigned(image.width) && unsigned(y) < unsigned(image.height);
}

}  // namespace

std::optional<Pixel> getPixel(const Image& image, int x, int y) {
  if (!image.valid() || image.depth == Depth::F32 || !inside(image, x, y)) return std::nullopt;
  Pixel pixel{};
  const std::uint8_t* row = image.row(y);
  if (image.depth == Depth::Bit1) {
    pixel[0] = std::uint8_t((row[x >> 3] >> (7 - (x & 7))) & 1);
    return pixel;
  }
  for (int c = 0; c < image.channels && c < 3; ++c)
    pixel[std::size_t(c)] = row[x * image.channels + c];
  return pixel;
}

Status putPixel(const Image& image, int x, int y, const Pixel& pixel) {
  if (!image.valid() || image.depth == Depth::F32) return Status::BadImage;
  if (!inside(image, x, y)) return Status::BadArgument;
  std::uint8_t* row = image.row(y);
  if (image.depth == Depth::Bit1) {
    const std::uint8_t bit = std::uint8_t(0x80u >> (x & 7));
    row[x >> 3] = pixel[0] ? row[x >> 3] | bit : row[x >> 3] & ~bit;
    return Status::Ok;
  }
  for (int c = 0; c < image.channels && c < 3; ++c)
    row[x * image.channels + c] = pixel[std::size_t(c)];
  return Status::Ok;
}

}  // namespace q24::imaging
