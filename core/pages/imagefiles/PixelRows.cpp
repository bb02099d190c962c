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

// GCC 12 warns about the undefined upper lanes inside its own AVX-512
// intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Sixteen pixels (48 bytes) per permutation across the whole register,
// which keeps bytes 48..63 as they are. As with the narrow blocks, a round
// loads all it needs before it stores, and its last store ends at its own
// bytes, so rounds may work in place without waiting on earlier stores.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i swappedWide(
    const std::uint8_t* from, __m512i permutation) {
  return _mm512_maskz_permutexvar_epi8(~__mmask64(0), permutation, _mm512_loadu_si512(from));
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int swapBlocksWide(const std::uint8_t* from,
                                                                          std::uint8_t* to,
                                                                          int count) {
  alignas(64) std::uint8_t order[64];
  for (int i = 0; i < 64; ++i) order[i] = std::uint8_t(i < 48 ? i - i % 3 + 2 - i % 3 : i);
  const __m512i permutation = _mm512_load_si512(order);
  int done = 0;
  for (; done + 70 <= count; done += 64, from += 192, to += 192) {
    const __m512i v0 = swappedWide(from, permutation);
    const __m512i v1 = swappedWide(from + 48, permutation);
    const __m512i v2 = swappedWide(from + 96, permutation);
    const __m512i v3 = swappedWide(from + 144, permutation);
    _mm512_storeu_si512(to, v0);
    _mm512_storeu_si512(to + 48, v1);
    _mm512_storeu_si512(to + 96, v2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 144), _mm512_castsi512_si256(v3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 176), _mm512_extracti32x4_epi32(v3, 2));
  }
  return done;
}

#pragma GCC diagnostic pop

enum class SwapKind { Plain, Ssse3, Wide };

SwapKind swapKind() {
  static const SwapKind kind =
      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw") ? SwapKind::Wide
      : __builtin_cpu_supports("ssse3")                                          ? SwapKind::Ssse3
                                                                                 : SwapKind::Plain;
  return kind;
}

int swapVectorBlocks(const std::uint8_t* from, std::uint8_t* to, int count) {
  switch (swapKind()) {
    case SwapKind::Wide: {
      const int wide = swapBlocksWide(from, to, count);
      return wide + swapBlocks(from + 3 * wide, to + 3 * wide, count - wide);
    }
    case SwapKind::Ssse3:
      return swapBlocks(from, to, count);
    case SwapKind::Plain:
      break;
  }
  return 0;
}
#else
int swapVectorBlocks(const std::uint8_t*, std::uint8_t*, int) {
  return 0;
}
#endif

}  // namespace

void rgbToBgr(const std::uint8_t* rgb, std::uint8_t* bgr, int count) {
  const int done = swapVectorBlocks(rgb, bgr, count);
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
