/*
 * Out-of-line bodies of ByteReader and ByteWriter. Both send every sized access through a private
 * claim(), which either grants room at the current position or marks the object failed. Once an
 * object has failed, every later read, take, write, fill or seek does nothing.
 */
#include "kernels/records/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace q24 {

// Refusal also parks the position at the end, so remaining() is 0 from then on. For example, with
// 3 bytes left, claim(4) fails.
bool ByteReader::claim(std::size_t n) {
  if (failed_ || remaining() < n) {
    failed_ = true;
    position_ = bytes_.size();
    return false;
  }
  return true;
}

bool ByteReader::readBytes(std::span<std::uint8_t> out) {
  if (failed_) return false;
  // This copies as much as fits, for example 3 of 5 requested bytes, and advances past them. It
  // fails only when the copy came up short.
  const std::size_t n = std::min(out.size(), remaining());
  if (n > 0) std::memcpy(out.data(), bytes_.data() + position_, n);
  position_ += n;
  if (n < out.size()) failed_ = true;
  return ok();
}

std::span<const std::uint8_t> ByteReader::take(std::size_t n) {
  if (!claim(n)) return {};
  // claim() has just checked that n bytes remain, so this subspan stays in range.
  const auto piece = bytes_.subspan(position_, n);
  position_ += n;
  return piece;
}

void ByteReader::seek(std::size_t offset) {
  if (failed_) return;
  // An offset equal to size() is accepted: the reader sits at the end with 0 bytes remaining.
  if (offset > bytes_.size()) {
    failed_ = true;
    position_ = bytes_.size();
    return;
  }
  position_ = offset;
}

std::uint8_t* ByteWriter::claim(std::size_t n) {
  if (failed_) return nullptr;
  if (vector_) {
    // A seek may have put the position beyond the vector's end, and min() keeps the subtraction
    // from wrapping. resize() zero-fills any gap. For example, with size 2, position 4 and n 2,
    // the room is 0, so the vector grows to 6 and bytes 2 and 3 become 0.
    if (vector_->size() - std::min(vector_->size(), position_) < n)
      vector_->resize(position_ + n, 0);
    std::uint8_t* p = vector_->data() + position_;
    position_ += n;
    return p;
  }
  if (position_ > fixed_.size() || fixed_.size() - position_ < n) {
    failed_ = true;
    return nullptr;
  }
  std::uint8_t* p = fixed_.data() + position_;
  position_ += n;
  return p;
}

void ByteWriter::writeBytes(std::span<const std::uint8_t> bytes) {
  // An empty span still passes through claim(), so it respects a failed state, but it copies
  // nothing.
  if (std::uint8_t* p = claim(bytes.size()); p && !bytes.empty())
    std::memcpy(p, bytes.data(), bytes.size());
}

void ByteWriter::fill(std::size_t count, std::uint8_t value) {
  if (std::uint8_t* p = claim(count); p && count > 0) std::memset(p, value, count);
}

void ByteWriter::seek(std::size_t offset) {
  if (failed_) return;
  // A vector writer accepts any offset. The gap is only filled by the next claim().
  if (!vector_ && offset > fixed_.size()) {
    failed_ = true;
    return;
  }
  position_ = offset;
}

}  // namespace q24
