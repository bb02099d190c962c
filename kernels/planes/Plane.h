#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kernels/planes/Rect.h"

namespace q24 {

// Bytes added to a row of `rowBytes` bytes to reach a multiple of 4.
constexpr int rowPadding(int rowBytes) {
  return (4 - rowBytes % 4) % 4;
}

// A non-owning view of pixel memory laid out as the planes are: rows stored
// bottom-up (stored row 0 is the last image row) and padded to 4 bytes.
// `channels` is 3 (bytes blue, green, red) or 1.
struct PlaneView {
  std::uint8_t* data = nullptr;  // start of stored row 0
  int width = 0;
  int height = 0;
  int channels = 0;
  int stride = 0;  // bytes per stored row, a multiple of 4

  bool valid() const { return data != nullptr && width > 0 && height > 0; }
  // Row by storage order (0 = bottom image row).
  std::uint8_t* storedRow(int storedY) const { return data + std::ptrdiff_t(storedY) * stride; }
  // Row by image order, counted from the top.
  std::uint8_t* row(int y) const { return storedRow(height - 1 - y); }
  std::uint8_t* pixel(int x, int y) const { return row(y) + std::ptrdiff_t(x) * channels; }
  std::size_t byteSize() const { return std::size_t(stride) * std::size_t(height); }
  Rect bounds() const { return {0, 0, width, height}; }
};

// Owned pixel memory of one plane. Move-only; the memory never moves while the
// plane lives, so views and drawing contexts over it stay valid.
class PlaneBuffer {
 public:
  PlaneBuffer() = default;
  // Zero-filled. Throws std::bad_alloc when the memory cannot be had.
  PlaneBuffer(int width, int height, int channels);

  PlaneBuffer(PlaneBuffer&&) noexcept = default;
  PlaneBuffer& operator=(PlaneBuffer&&) noexcept = default;
  PlaneBuffer(const PlaneBuffer&) = delete;
  PlaneBuffer& operator=(const PlaneBuffer&) = delete;

  bool empty() const { return !bytes_; }
  int width() const { return view_.width; }
  int height() const { return view_.height; }
  int channels() const { return view_.channels; }
  int stride() const { return view_.stride; }
  int padding() const { return view_.stride - view_.width * view_.channels; }
  std::uint8_t* data() const { return view_.data; }
  const PlaneView& view() const { return view_; }

  // Fill every pixel; 3-channel planes take the bytes b, g, r.
  void fill(std::uint8_t b, std::uint8_t g, std::uint8_t r);
  void fill(std::uint8_t value);
  // Copies pixels from a plane of the same size and kind (padding included).
  void copyFrom(const PlaneBuffer& other);

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  PlaneView view_;
};

// Copies all pixel bytes between two views of equal size and kind.
void copyPlane(const PlaneView& from, const PlaneView& to);

}  // namespace q24
