// Raw fax files (.fax .g3n .g3f) are bare Group 3 code without a header, so
// the TIFF reader takes any bytes that are not a TIFF down its fax path, in
// both bit orders: a page 1728 pixels wide or a reason, nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/pages/imagefiles/LibraryCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q24::imagefiles;
  pixelLimit() = 4'000'000;
  const std::span<const std::uint8_t> bytes(data, size);
  if (tiffCodec().sniff(bytes)) return 0;  // fuzz_tiff covers real TIFFs
  const DecodeResult r = tiffCodec().decode(bytes);
  if (r.picture ? r.picture->image.width() != 1728 || r.picture->image.channels() != 3
                : r.error.isEmpty())
    __builtin_trap();
  return 0;
}
