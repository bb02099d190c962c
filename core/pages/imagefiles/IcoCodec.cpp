/*
 * Registers the ICO format for reading only. Sniffing and decoding go to the shared icon-file
 * routines with the Icon kind, decode is wrapped by own::guardedDecode, and no encoder is given.
 */
#include "core/pages/imagefiles/IconFile.h"
#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "core/pages/imagefiles/OwnCodecs.h"

namespace q24::imagefiles {

namespace {

bool sniff(std::span<const std::uint8_t> data) {
  return own::sniffIconFile(data, own::IconKind::Icon);
}
DecodeResult decode(std::span<const std::uint8_t> data) {
  return own::decodeIconFile(data, own::IconKind::Icon);
}

}  // namespace

const Codec& icoCodec() {
  static const Codec codec{ImageFormat::Ico, "ICO", sniff, own::guardedDecode<decode>, nullptr};
  return codec;
}

}  // namespace q24::imagefiles
