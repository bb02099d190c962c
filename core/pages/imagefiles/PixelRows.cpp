#include "core/pages/imagefiles/PixelRows.h"

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <new>

namespace q24::imagefiles {

std::optional<PlaneBuffer> allocateImage(int width, int height) {
  if (!sizeAllowed(width, height)) return std::nullopt;
  try {
    return PlaneBuffer(width, height, 3);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

namespace {

// Four pixels (12 bytes) per shuffle: the red and blue bytes of each trade
// places; the shuffle keeps bytes 12..15 as they are. A round reads 64 bytes
// before it stores any, and its stores end at its own 48 bytes, so rounds may
// work in place without a later load waiting on an earlier store.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) inline __m128i swapped(const std::uint8_t* from, __m128i order) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), order);
}

__attribute__((target("ssse3"))) inline void storeTwelve(std::uint8_t* to, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to), v);
  const std::uint32_t tail = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  std::memcpy(to + 8, &tail, 4);
}

__attribute__((target("ssse3"))) int swapBlocks(const std::uint8_t* from, std::uint8_t* to,
                                                int count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
  int done = 0;
  for (; done + 18 <= count; done += 16, from += 48, to += 48) {
    _mm_prefetch(reinterpret_cast<const char*>(from) + 512, _MM_HINT_T0);
    const __m128i v0 = swapped(from, order);
    const __m128i v1 = swapped(from + 12, order);
    const __m128i v2 = swapped(from + 24, order);
    const __m128i v3 = swapped(from + 36, order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 12), v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 24), v2);
    storeTwelve(to + 36, v3);
  }
  for (; done + 6 <= count; done += 4, from += 12, to += 12) storeTwelve(to, swapped(from, order));
  return done;
}

bool haveSsse3() {
  static const bool have = __builtin_cpu_supports("ssse3");
  return have;
}
#else
int swapBlocks(const std::uint8_t*, std::uint8_t*, int) {
  return 0;
}
bool haveSsse3() {
  return false;
}
#endif

}  // namespace

void rgbToBgr(const std::uint8_t* rgb, std::uint8_t* bgr, int count) {
  int done = 0;
  if (haveSsse3()) done = swapBlocks(rgb, bgr, count);
  rgb += 3 * done;
  bgr += 3 * done;
  for (int i = done; i < count; ++i, rgb += 3, bgr += 3) {
    const std::uint8_t r = rgb[0];
    bgr[1] = rgb[1];
    bgr[0] = rgb[2];
    bgr[2] = r;
  }
}

void rgbaToBgr(const std::uint8_t* rgba, std::uint8_t* bgr, int count) {
  for (int i = 0; i < count; ++i, rgba += 4, bgr += 3) {
    bgr[0] = rgba[2];
    bgr[1] = rgba[1];
    bgr[2] = rgba[0];
  }
}

void greyToBgr(const std::uint8_t* grey, std::uint8_t* bgr, int count) {
  for (int i = 0; i < count; ++i, bgr += 3) bgr[0] = bgr[1] = bgr[2] = grey[i];
}

void swapRedBlue(std::uint8_t* pixels, int count) {
  rgbToBgr(pixels, pixels, count);
}

bool ByteReader::seek(std::size_t pos) {
  if (pos > data_.size()) return false;
  pos_ = pos;
  return true;
}

bool ByteReader::skip(std::size_t count) {
  if (count > remaining()) return false;
  pos_ += count;
  return true;
}

bool ByteReader::read(std::uint8_t* out, std::size_t count) {
  if (count > remaining()) return false;
  if (count) std::memcpy(out, data_.data() + pos_, count);
  pos_ += count;
  return true;
}

bool ByteReader::u16le(std::uint16_t& v) {
  std::uint8_t b[2];
  if (!read(b, 2)) return false;
  v = std::uint16_t(b[0] | b[1] << 8);
  return true;
}

}  // namespace q24::imagefiles
