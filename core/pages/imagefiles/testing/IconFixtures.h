#pragma once

// Icon and cursor files built byte by byte for the tests.

#include <png.h>

#include <cstring>

#include "core/pages/imagefiles/testing/CodecTestSupport.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles::testing {

// An icon's bitmap: a 40-byte header counting both masks in its height,
// the colour table, the colour bits and the AND mask.
inline Bytes iconBitmap(std::int32_t width, std::int32_t height, int bpp, const Bytes& palette,
                        const Bytes& colorBits, const Bytes& maskBits) {
  Bytes out;
  ByteWriter w(out);
  w.u32(40);
  w.i32(width);
  w.i32(height * 2);
  w.u16(1);
  w.u16(std::uint16_t(bpp));
  w.u32(0);
  w.u32(std::uint32_t(colorBits.size() + maskBits.size()));
  w.fill(16, 0);
  w.writeBytes(palette);
  w.writeBytes(colorBits);
  w.writeBytes(maskBits);
  return out;
}

// One picture of width x height pixels in 24 bits, mask clear.
inline Bytes plainBitmap(int width, int height, Bgr color) {
  Bytes colorBits, maskBits;
  const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) colorBits.insert(colorBits.end(), {color.b, color.g, color.r});
    colorBits.resize(stride * std::size_t(y + 1), 0);
    maskBits.insert(maskBits.end(), 4, 0);
  }
  return iconBitmap(width, height, 24, {}, colorBits, maskBits);
}

// The directory and the pictures; `directoryField` goes where an icon keeps
// planes and depth and a cursor its hot spot.
inline Bytes iconFile(std::uint16_t type, const std::vector<Bytes>& pictures,
                      std::uint16_t directoryField = 0) {
  Bytes out;
  ByteWriter w(out);
  w.u16(0);
  w.u16(type);
  w.u16(std::uint16_t(pictures.size()));
  std::uint32_t offset = std::uint32_t(6 + 16 * pictures.size());
  for (const Bytes& p : pictures) {
    w.u8(16);  // sizes the reader does not trust
    w.u8(16);
    w.u8(0);
    w.u8(0);
    w.u16(directoryField);
    w.u16(directoryField);
    w.u32(std::uint32_t(p.size()));
    w.u32(offset);
    offset += std::uint32_t(p.size());
  }
  for (const Bytes& p : pictures) w.writeBytes(p);
  return out;
}

inline Bytes pngOf(int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

}  // namespace q24::imagefiles::testing
