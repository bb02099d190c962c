#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

// A zero-filled 3-channel plane, or nothing when the size is refused or the
// memory cannot be had.
std::optional<PlaneBuffer> allocateImage(int width, int height);

// Row converters between the planes' blue-green-red order and the byte
// orders libraries hand out. `count` is in pixels; rgbToBgr may work in
// place.
void rgbToBgr(const std::uint8_t* rgb, std::uint8_t* bgr, int count);
void rgbaToBgr(const std::uint8_t* rgba, std::uint8_t* bgr, int count);
void greyToBgr(const std::uint8_t* grey, std::uint8_t* bgr, int count);
// In place; the same swap turns either order into the other.
void swapRedBlue(std::uint8_t* pixels, int count);

// A 16-bit sample as 8 bits, rounded to the nearest: 59167 gives 230.
inline std::uint8_t sample16To8(std::uint32_t value) {
  return std::uint8_t((value * 255 + 32767) / 65535);
}

// Sequential reader over untrusted bytes: reads past the end return false
// and leave the output untouched.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }
  bool seek(std::size_t pos);
  bool skip(std::size_t count);
  bool read(std::uint8_t* out, std::size_t count);
  bool u8(std::uint8_t& v) { return read(&v, 1); }
  bool u16le(std::uint16_t& v);

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

// A byte vector as the span the codecs take.
inline std::span<const std::uint8_t> asBytes(const std::vector<std::uint8_t>& v) {
  return {v.data(), v.size()};
}

}  // namespace q24::imagefiles
