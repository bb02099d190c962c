// Targa files from anywhere: decode without harm; what is read writes and reads back unchanged.
#include "fuzz/OwnCodecFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return q24::fuzz::fuzzDecoder(q24::imagefiles::tgaCodec(), data, size);
}
