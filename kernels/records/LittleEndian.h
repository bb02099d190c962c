#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace q24 {

// Scalars the file records hold: integers of 1..8 bytes, float and double.
template <class T>
concept LittleEndianScalar = (std::is_integral_v<T> && !std::is_same_v<T, bool>) ||
                             std::is_same_v<T, float> || std::is_same_v<T, double>;

namespace endian_detail {
template <std::size_t N>
using UnsignedOfSize = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;
}  // namespace endian_detail

// Unchecked: p must hold sizeof(T) bytes. Independent of the host's byte order.
template <LittleEndianScalar T>
constexpr T loadLittleEndian(const std::uint8_t* p) {
  using U = endian_detail::UnsignedOfSize<sizeof(T)>;
  U bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= U(U(p[i]) << (8 * i));
  return std::bit_cast<T>(bits);
}

template <LittleEndianScalar T>
constexpr void storeLittleEndian(std::uint8_t* p, T value) {
  using U = endian_detail::UnsignedOfSize<sizeof(T)>;
  const U bits = std::bit_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = std::uint8_t(bits >> (8 * i));
}

// Checked access at a byte offset: nothing when the value does not fit.
template <LittleEndianScalar T>
std::optional<T> readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
  return loadLittleEndian<T>(bytes.data() + offset);
}

template <LittleEndianScalar T>
bool writeLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  storeLittleEndian<T>(bytes.data() + offset, value);
  return true;
}

// Reads scalars in sequence. A read that would pass the end fails instead:
// it yields 0, the reader moves to the end and stays failed, so a caller can
// read a whole record and test ok() once.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  template <LittleEndianScalar T>
  T read() {
    if (!claim(sizeof(T))) return T{};
    const T value = loadLittleEndian<T>(bytes_.data() + position_);
    position_ += sizeof(T);
    return value;
  }
  std::uint8_t u8() { return read<std::uint8_t>(); }
  std::int8_t i8() { return read<std::int8_t>(); }
  std::uint16_t u16() { return read<std::uint16_t>(); }
  std::int16_t i16() { return read<std::int16_t>(); }
  std::uint32_t u32() { return read<std::uint32_t>(); }
  std::int32_t i32() { return read<std::int32_t>(); }
  std::uint64_t u64() { return read<std::uint64_t>(); }
  std::int64_t i64() { return read<std::int64_t>(); }
  float f32() { return read<float>(); }
  double f64() { return read<double>(); }

  // Copies out.size() bytes. When fewer remain, copies those that do, leaves
  // the rest of `out` alone and fails. Returns ok().
  bool readBytes(std::span<std::uint8_t> out);
  // The next n bytes, or an empty span (and failure) when fewer remain.
  std::span<const std::uint8_t> take(std::size_t n);
  void skip(std::size_t n) { take(n); }
  // Moves to an absolute offset; past the end fails.
  void seek(std::size_t offset);

  std::size_t position() const { return position_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool ok() const { return !failed_; }

 private:
  bool claim(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// Writes scalars in sequence, either growing a vector (from its current end,
// or from any position set with seek; gaps are zero-filled) or into a span of
// fixed size, where a write that would pass the end writes nothing and fails
// for good.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : vector_(&out), position_(out.size()) {}
  explicit ByteWriter(std::span<std::uint8_t> out) : fixed_(out) {}

  template <LittleEndianScalar T>
  void write(T value) {
    if (std::uint8_t* p = claim(sizeof(T))) storeLittleEndian<T>(p, value);
  }
  void u8(std::uint8_t v) { write(v); }
  void i8(std::int8_t v) { write(v); }
  void u16(std::uint16_t v) { write(v); }
  void i16(std::int16_t v) { write(v); }
  void u32(std::uint32_t v) { write(v); }
  void i32(std::int32_t v) { write(v); }
  void u64(std::uint64_t v) { write(v); }
  void i64(std::int64_t v) { write(v); }
  void f32(float v) { write(v); }
  void f64(double v) { write(v); }

  void writeBytes(std::span<const std::uint8_t> bytes);
  void fill(std::size_t count, std::uint8_t value);
  // Moves to an absolute offset of the target. A fixed span fails past its end.
  void seek(std::size_t offset);

  std::size_t position() const { return position_; }
  bool ok() const { return !failed_; }

 private:
  // Room for n bytes at the position (advancing past them), or null.
  std::uint8_t* claim(std::size_t n);

  std::vector<std::uint8_t>* vector_ = nullptr;
  std::span<std::uint8_t> fixed_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace q24
