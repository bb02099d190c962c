#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The fuzzer's input read as a stream of choices; past its end every read
// gives 0.
struct FuzzBytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  int byte() { return at < size ? data[at++] : 0; }
  // lo..hi inclusive, from one byte.
  int next(int lo, int hi) { return lo + byte() % (hi - lo + 1); }
  // lo..hi inclusive, from two bytes, for wider ranges.
  int wide(int lo, int hi) { return lo + (byte() << 8 | byte()) % (hi - lo + 1); }
  std::int32_t word() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | std::uint32_t(byte());
    return std::int32_t(v);
  }
};

// Stops the run where a checked property fails, so the fuzzer keeps the input.
inline void fuzzCheck(bool ok) {
  if (!ok) std::abort();
}
