// Cursors from anywhere: decode without harm.
#include "fuzz/OwnCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return q24::fuzz::fuzzDecoder(q24::imagefiles::curCodec(), data, size);
}
