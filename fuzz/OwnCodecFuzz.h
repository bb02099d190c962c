#pragma once

// The property every hand-written decoder keeps on any bytes: a picture or a
// reason, never a crash. Writable formats also write what they read and read
// it back unchanged, with the parameters the read reported.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/pages/imagefiles/OwnCodecs.h"

namespace q24::fuzz {

inline constexpr std::int64_t kRoundTripPixels = 1 << 20;

inline int fuzzDecoder(const imagefiles::Codec& codec, const std::uint8_t* data, std::size_t size,
                       const char* targetExtension = "") {
  const std::span<const std::uint8_t> bytes(data, size);
  codec.sniff(bytes);
  const imagefiles::DecodeResult result = codec.decode(bytes);
  if (!result.picture) {
    if (result.error.isEmpty()) std::abort();
    return 0;
  }
  const PlaneBuffer& picture = result.picture->image;
  if (picture.channels() != 3 || !imagefiles::sizeAllowed(picture.width(), picture.height()))
    std::abort();
  if (!codec.encode || std::int64_t(picture.width()) * picture.height() > kRoundTripPixels)
    return 0;

  imagefiles::FormatParameters params = result.picture->params;
  params.targetExtension = QString::fromLatin1(targetExtension);
  std::vector<std::uint8_t> written;
  QString error;
  if (!codec.encode(picture.view(), params, written, error)) std::abort();
  const imagefiles::DecodeResult again = codec.decode(written);
  if (!again.picture) std::abort();
  const PlaneBuffer& back = again.picture->image;
  if (back.width() != picture.width() || back.height() != picture.height()) std::abort();
  for (int y = 0; y < picture.height(); ++y)
    if (std::memcmp(picture.view().row(y), back.view().row(y), std::size_t(picture.width()) * 3))
      std::abort();
  return 0;
}

// Metafiles draw with QPainter: one offscreen application for the run, quiet.
inline void startOffscreenGui() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace q24::fuzz
