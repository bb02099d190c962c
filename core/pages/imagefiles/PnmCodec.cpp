// The portable any-map family: P1..P6 are read (any maxval up to 65535,
// scaled to 8 bits); the writer picks its variant by the file's extension:
// "pgm" P5 grey, "pbm" P4 black and white (grey below 128 is black), "ppm",
// "pxm" and anything else P6.
#include <string>

#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "core/pages/imagefiles/OwnCodecs.h"

namespace q24::imagefiles {

namespace {

using namespace own;

bool isSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the text parts of the file: numbers between white space and
// comments that run from '#' to the end of the line.
class PnmText {
 public:
  explicit PnmText(std::span<const std::uint8_t> data, std::size_t position = 2)
      : data_(data), pos_(position) {}

  // The next character that is neither space nor comment, or -1 at the end.
  int peekToken() {
    while (pos_ < data_.size()) {
      const std::uint8_t c = data_[pos_];
      if (isSpace(c)) {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
      } else {
        return c;
      }
    }
    return -1;
  }
  // A decimal number no larger than `limit`.
  std::optional<std::uint32_t> number(std::uint32_t limit) {
    const int first = peekToken();
    if (first < '0' || first > '9') return std::nullopt;
    std::uint64_t value = 0;
    while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
      value = value * 10 + (data_[pos_++] - '0');
      if (value > limit) return std::nullopt;
    }
    return std::uint32_t(value);
  }
  // One '0' or '1' of a plain bitmap, where digits need no separator.
  std::optional<bool> bit() {
    const int c = peekToken();
    if (c != '0' && c != '1') return std::nullopt;
    ++pos_;
    return c == '1';
  }
  // The single white-space byte between the header and binary samples.
  bool endOfHeader() {
    if (pos_ >= data_.size() || !isSpace(data_[pos_])) return false;
    ++pos_;
    return true;
  }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
};

bool sniff(std::span<const std::uint8_t> data) {
  return data.size() >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6' &&
         (isSpace(data[2]) || data[2] == '#');
}

constexpr std::uint32_t kMaxDimension = 0x7FFFFFFF;

DecodeResult decode(std::span<const std::uint8_t> data) {
  if (!sniff(data)) return decodeFailure(QStringLiteral("not a PNM file"));
  const int kind = data[1] - '0';
  const bool bitmap = kind == 1 || kind == 4;
  const int channels = kind == 3 || kind == 6 ? 3 : 1;
  const bool binary = kind >= 4;

  PnmText text(data);
  const auto width = text.number(kMaxDimension);
  const auto height = text.number(kMaxDimension);
  const auto maxValue = bitmap ? std::optional<std::uint32_t>(1) : text.number(65535);
  if (!width || !height || !maxValue || *maxValue == 0)
    return decodeFailure(QStringLiteral("the PNM header is damaged"));
  if (!sizeAllowed(*width, *height))
    return decodeFailure(
        QStringLiteral("image size %1 x %2 is not allowed").arg(*width).arg(*height));
  if (binary && !text.endOfHeader())
    return decodeFailure(QStringLiteral("the PNM header is damaged"));

  const std::uint64_t w = *width, h = *height, max = *maxValue;
  const std::uint64_t sampleBytes = max > 255 ? 2 : 1;
  const std::uint64_t rowBytes = kind == 4 ? (w + 7) / 8 : w * channels * sampleBytes;
  // Each text sample takes at least one byte; a file too short to hold them
  // all is refused before any memory is taken.
  const std::uint64_t needed = binary ? rowBytes * h : w * h * channels;
  if (text.remaining() < needed) return decodeFailure(QStringLiteral("the PNM data is cut short"));

  QString error;
  auto picture = newPicture(w, h, error);
  if (!picture) return decodeFailure(error);
  const PlaneView view = picture->view();
  const std::uint8_t* raster = data.data() + text.position();

  for (std::uint64_t y = 0; y < h; ++y) {
    std::uint8_t* out = view.row(int(y));
    const std::uint8_t* in = binary ? raster + y * rowBytes : nullptr;
    for (std::uint64_t x = 0; x < w; ++x, out += 3) {
      std::uint8_t sample[3];
      if (kind == 1 || kind == 4) {
        bool black = false;
        if (kind == 4) {
          black = (in[x / 8] >> (7 - x % 8)) & 1;
        } else if (const auto b = text.bit()) {
          black = *b;
        } else {
          return decodeFailure(QStringLiteral("the PNM data is damaged"));
        }
        sample[0] = black ? 0 : 255;
      } else {
        for (int c = 0; c < channels; ++c) {
          std::uint64_t value = 0;
          if (binary) {
            const std::uint8_t* s = in + (x * channels + c) * sampleBytes;
            value = sampleBytes == 2 ? (std::uint64_t(s[0]) << 8) | s[1] : s[0];
          } else if (const auto v = text.number(0xFFFFFFFF)) {
            value = *v;
          } else {
            return decodeFailure(QStringLiteral("the PNM data is damaged"));
          }
          sample[c] = scaleSample(value, max);
        }
      }
      if (channels == 1) sample[1] = sample[2] = sample[0];
      out[0] = sample[2];  // the file stores red first
      out[1] = sample[1];
      out[2] = sample[0];
    }
  }
  FormatParameters params;
  params.bitsPerPixel = bitmap ? 1 : int(channels * sampleBytes * 8);
  return decodeSuccess(std::move(*picture), params);
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  if (!encodableImage(image, error)) return false;
  const QString& extension = params.targetExtension;
  const char kind = extension == u"pgm" ? '5' : extension == u"pbm" ? '4' : '6';
  const std::string header = std::string("P") + kind + "\n" + std::to_string(image.width) + " " +
                             std::to_string(image.height) + "\n" + (kind == '4' ? "" : "255\n");
  out.insert(out.end(), header.begin(), header.end());

  const std::size_t w = std::size_t(image.width);
  const std::size_t rowBytes = kind == '6' ? w * 3 : kind == '5' ? w : (w + 7) / 8;
  const std::size_t start = out.size();
  out.resize(start + rowBytes * std::size_t(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* in = image.row(y);
    std::uint8_t* row = out.data() + start + std::size_t(y) * rowBytes;
    for (std::size_t x = 0; x < w; ++x, in += 3) {
      const Bgr c{in[0], in[1], in[2]};
      if (kind == '6') {
        row[3 * x] = c.r;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.b;
      } else if (kind == '5') {
        row[x] = greyOf(c);
      } else if (greyOf(c) < 128) {
        row[x / 8] |= std::uint8_t(0x80 >> (x % 8));  // 1 is black
      }
    }
  }
  return true;
}

}  // namespace

const Codec& pnmCodec() {
  static const Codec codec{ImageFormat::Pnm, "PNM", sniff, guardedDecode<decode>,
                           guardedEncode<encode>};
  return codec;
}

}  // namespace q24::imagefiles
