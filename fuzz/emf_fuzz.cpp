// Enhanced metafiles from anywhere: every record played or skipped without harm.
#include "fuzz/OwnCodecFuzz.h"

// Font matching inside fontconfig keeps caches it never frees.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q24::fuzz::startOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return q24::fuzz::fuzzDecoder(q24::imagefiles::emfCodec(), data, size);
}
