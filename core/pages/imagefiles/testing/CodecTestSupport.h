#pragma once

// Helpers for the hand-written codecs' tests: pictures from functions, pixel
// access and a QGuiApplication for metafile drawing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/pages/imagefiles/Codec.h"
#include "core/pages/imagefiles/OwnCodecSupport.h"

namespace q24::imagefiles::testing {

using own::Bgr;
using Bytes = std::vector<std::uint8_t>;

inline PlaneBuffer pictureOf(int width, int height, const std::function<Bgr(int x, int y)>& color) {
  PlaneBuffer picture(width, height, 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) own::putPixel(picture.view(), x, y, color(x, y));
  return picture;
}

inline Bgr pixelAt(const DecodeResult& result, int x, int y) {
  return own::getPixel(result.picture->image.view(), x, y);
}

// All rows, top first, of a decoded picture.
inline std::vector<std::vector<Bgr>> rowsOf(const PlaneView& view) {
  std::vector<std::vector<Bgr>> rows(std::size_t(view.height));
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) rows[std::size_t(y)].push_back(own::getPixel(view, x, y));
  return rows;
}

inline DecodeResult decodeBytes(const Codec& codec, const Bytes& bytes) {
  return codec.decode(bytes);
}

inline Bytes encodeOrFail(const Codec& codec, const PlaneView& picture,
                          const FormatParameters& params) {
  Bytes out;
  QString error;
  EXPECT_TRUE(codec.encode(picture, params, out, error)) << error.toStdString();
  return out;
}

// Every prefix of a good file, and the file with each of its first bytes
// changed, must decode or fail without harm.
inline void expectSurvivesDamage(const Codec& codec, const Bytes& good) {
  for (std::size_t n = 0; n < good.size(); ++n) {
    const DecodeResult r = codec.decode(std::span(good).first(n));
    EXPECT_TRUE(r.picture || !r.error.isEmpty());
  }
  for (std::size_t i = 0; i < std::min<std::size_t>(good.size(), 160); ++i)
    for (const std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
      Bytes bad = good;
      bad[i] = value;
      const DecodeResult r = codec.decode(bad);
      EXPECT_TRUE(r.picture || !r.error.isEmpty());
    }
}

// With Q24_FUZZ_SEEDS naming a folder, a fixture is also written there as
// <folder>/<codec>/<name>: the seeds of the decoders' fuzz targets.
inline void saveFuzzSeed(const char* codec, const char* name, const Bytes& file) {
  const QString root = qEnvironmentVariable("Q24_FUZZ_SEEDS");
  if (root.isEmpty()) return;
  QString fileName = QString::fromUtf8(name);
  for (QChar& c : fileName)
    if (!c.isLetterOrNumber()) c = u'-';
  const QString folder = root + u'/' + QString::fromLatin1(codec);
  QDir().mkpath(folder);
  QFile out(folder + u'/' + fileName);
  if (out.open(QIODevice::WriteOnly))
    out.write(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

// Metafiles draw with QPainter, which needs a QGuiApplication; tests share
// one for the whole run. False when another kind of application runs.
inline bool ensureGuiApplication() {
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "codec_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives until the process ends
  }
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace q24::imagefiles::testing

namespace q24::imagefiles::own {
inline void PrintTo(const Bgr& c, std::ostream* os) {
  *os << "(b " << int(c.b) << ", g " << int(c.g) << ", r " << int(c.r) << ")";
}
}  // namespace q24::imagefiles::own
