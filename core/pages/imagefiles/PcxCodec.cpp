// PC Paintbrush files. Read: versions 0..5, 1 bit in 1..4 planes, 2, 4 and
// 8 bits in one plane (the 8-bit palette from the file's end, else grey),
// 8 bits in 3 or 4 planes (red, green, blue, alpha dropped); plain or
// run-length coded. Written: 24 bits in three planes, the version byte as
// "PCX_Version" gives it (1..5; the layout is the same whatever the version),
// run-length coded when "PCX_Compression" is not 0.
#include <algorithm>
#include <array>

#include "core/pages/imagefiles/OwnCodecSupport.h"
#include "core/pages/imagefiles/OwnCodecs.h"
#include "kernels/records/LittleEndian.h"

namespace q24::imagefiles {

namespace {

using namespace own;

// The fixed header; pixel data starts right after it.
constexpr std::size_t kHeaderBytes = 128;
constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::uint8_t kPaletteMark = 0x0C;
// The mark byte followed by 256 red, green, blue triples at the file's end.
constexpr std::size_t kVgaPaletteBytes = 1 + 768;
// A byte with both top bits set starts a run whose length is its low six bits, so 63 is the
// longest run.
constexpr int kRunMark = 0xC0;
constexpr int kLongestRun = 63;

// The colours old versions use when the file carries no palette.
constexpr std::array<Bgr, 16> kDefaultEga = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 170, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 85, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

// Only the fields the codec uses; resolution and the other header bytes are skipped.
struct PcxHeader {
  std::uint8_t manufacturer = 0, version = 0, encoding = 0, bitsPerPixel = 0;
  std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::array<std::uint8_t, 48> egaPalette{};
  std::uint8_t planes = 0;
  std::uint16_t bytesPerLine = 0;
};

PcxHeader readHeader(std::span<const std::uint8_t> data, bool& ok) {
  ByteReader in(data);
  PcxHeader h;
  h.manufacturer = in.u8();
  h.version = in.u8();
  h.encoding = in.u8();
  h.bitsPerPixel = in.u8();
  h.xMin = in.u16();
  h.yMin = in.u16();
  h.xMax = in.u16();
  h.yMax = in.u16();
  in.skip(4);  // resolution
  in.readBytes(h.egaPalette);
  in.skip(1);
  h.planes = in.u8();
  h.bytesPerLine = in.u16();
  // Skips to byte 128 however many bytes were read, so the body always starts there.
  in.skip(kHeaderBytes - in.position());
  // False when the data is shorter than the header.
  ok = in.ok();
  return h;
}

bool layoutKnown(const PcxHeader& h) {
  switch (h.bitsPerPixel) {
    case 1:
      return h.planes >= 1 && h.planes <= 4;
    case 2:
    case 4:
      return h.planes == 1;
    case 8:
      return h.planes == 1 || h.planes == 3 || h.planes == 4;
    default:
      return false;
  }
}

bool sniff(std::span<const std::uint8_t> data) {
  bool ok = false;
  const PcxHeader h = readHeader(data, ok);
  return ok && h.manufacturer == kManufacturer && h.version <= 5 && h.encoding <= 1 &&
         layoutKnown(h);
}

// The colours of a picture of at most 256 colours.
Palette paletteOf(const PcxHeader& h, std::span<const std::uint8_t> data, bool vgaPalette) {
  // Worked: 4 bits in 1 plane or 1 bit in 4 planes give 16 colours, 8 bits in 1 plane 256; true
  // colour never gets here.
  const int colors = 1 << (h.bitsPerPixel * h.planes);
  Palette palette(std::size_t(colors), Bgr{});
  // One-plane monochrome is black and white whatever the header palette says.
  if (colors == 2 && h.planes == 1) {
    palette[1] = {255, 255, 255};
  } else if (colors <= 16) {
    for (int i = 0; i < colors; ++i) {
      const std::uint8_t* p = h.egaPalette.data() + 3 * i;
      palette[std::size_t(i)] =
          h.version == 0 || h.version == 3 ? kDefaultEga[std::size_t(i)] : Bgr{p[2], p[1], p[0]};
    }
  } else if (vgaPalette) {
    // vgaPalette ensures the file holds these 768 bytes after the mark.
    const std::uint8_t* p = data.data() + data.size() - 768;
    for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = {p[3 * i + 2], p[3 * i + 1], p[3 * i]};
  } else {
    // An 8-bit picture without a palette is read as grey levels.
    for (int i = 0; i < 256; ++i)
      palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  }
  return palette;
}

// Unpacks the file's lines; runs may carry on from one line into the next.
class LineSource {
 public:
  LineSource(std::span<const std::uint8_t> data, bool rle) : in_(data), rle_(rle) {}

  // Fills one line; pending_ and value_ outlive the call, so a run left over at a line's end
  // carries into the next line.
  bool next(std::span<std::uint8_t> line) {
    if (!rle_) return in_.readBytes(line);
    for (std::uint8_t& out : line) {
      if (pending_ == 0) {
        const std::uint8_t b = in_.u8();
        if (b >= kRunMark) {
          pending_ = b - kRunMark;
          value_ = in_.u8();
        } else {
          pending_ = 1;
          value_ = b;
        }
        // Checked once after both reads, so a run mark at the very end fails the line.
        if (!in_.ok()) return false;
        // A mark of exactly 0xC0 codes a run of zero bytes and is skipped.
        if (pending_ == 0) continue;  // an empty run
      }
      out = value_;
      --pending_;
    }
    return true;
  }

 private:
  ByteReader in_;
  bool rle_;
  int pending_ = 0;
  std::uint8_t value_ = 0;
};

DecodeResult decode(std::span<const std::uint8_t> data) {
  bool ok = false;
  const PcxHeader h = readHeader(data, ok);
  if (!ok || h.manufacturer != kManufacturer || h.encoding > 1)
    return decodeFailure(QStringLiteral("not a PCX file"));
  if (!layoutKnown(h))
    return decodeFailure(QStringLiteral("PCX files of %1 bits in %2 planes are not supported")
                             .arg(h.bitsPerPixel)
                             .arg(h.planes));
  if (h.xMax < h.xMin || h.yMax < h.yMin)
    return decodeFailure(QStringLiteral("the PCX image window is empty"));
  // The window is inclusive: xMin 0 and xMax 9 give width 10.
  const std::int64_t width = std::int64_t(h.xMax) - h.xMin + 1;
  const std::int64_t height = std::int64_t(h.yMax) - h.yMin + 1;
  // bytesPerLine is per plane and must hold the packed pixels; width 10 at 1 bit needs 2 bytes.
  if (h.bytesPerLine < packedRowBytes(width, h.bitsPerPixel))
    return decodeFailure(QStringLiteral("the PCX line length is too short for the width"));
  if (!sizeAllowed(width, height))
    return decodeFailure(
        QStringLiteral("image size %1 x %2 is not allowed").arg(width).arg(height));

  const bool indexed8 = h.bitsPerPixel == 8 && h.planes == 1;
  // Only one-plane 8-bit pictures use the trailing palette, and only when the mark sits 769 bytes
  // before the end.
  const bool vgaPalette = indexed8 && data.size() >= kHeaderBytes + kVgaPaletteBytes &&
                          data[data.size() - kVgaPaletteBytes] == kPaletteMark;
  // The palette is cut off the body so the line reader never decodes it as pixels.
  const auto body =
      data.subspan(kHeaderBytes, data.size() - kHeaderBytes - (vgaPalette ? kVgaPaletteBytes : 0));
  const std::size_t lineBytes = std::size_t(h.bytesPerLine) * h.planes;
  // Two bytes code at most 63 bytes.
  const std::uint64_t total = std::uint64_t(height) * lineBytes;
  // Each two coded bytes give at most 63, so T bytes need at least ceil(2T/63): T 126 gives (252 +
  // 62) / 63 = 4. This refuses short files before allocating the picture.
  const std::uint64_t least = h.encoding ? (2 * total + 62) / 63 : total;
  if (body.size() < least) return decodeFailure(QStringLiteral("the PCX data is cut short"));

  QString error;
  auto picture = newPicture(width, height, error);
  if (!picture) return decodeFailure(error);
  const PlaneView view = picture->view();
  const bool trueColor = h.bitsPerPixel == 8 && h.planes >= 3;
  const Palette palette = trueColor ? Palette{} : paletteOf(h, data, vgaPalette);

  std::vector<std::uint8_t> line(lineBytes);
  LineSource source(body, h.encoding == 1);
  for (int y = 0; y < height; ++y) {
    if (!source.next(line)) return decodeFailure(QStringLiteral("the PCX data is cut short"));
    std::uint8_t* out = view.row(y);
    const std::uint8_t* plane0 = line.data();
    for (int x = 0; x < width; ++x, out += 3) {
      Bgr c;
      if (trueColor) {
        // True colour: the line holds red, green and blue planes, each bytesPerLine long; a fourth
        // plane is not read.
        c = {plane0[x + 2 * h.bytesPerLine], plane0[x + h.bytesPerLine], plane0[x]};
      } else if (h.bitsPerPixel == 1) {
        unsigned index = 0;
        // Plane p gives bit p of the palette index.
        for (int p = 0; p < h.planes; ++p)
          index |= packedIndex(plane0 + std::size_t(p) * h.bytesPerLine, x, 1) << p;
        c = paletteColor(palette, index);
      } else {
        c = paletteColor(palette, packedIndex(plane0, x, h.bitsPerPixel));
      }
      out[0] = c.b;
      out[1] = c.g;
      out[2] = c.r;
    }
  }
  FormatParameters params;
  params.pcxVersion = h.version;
  params.pcxCompression = h.encoding;
  // 24 for true colour, otherwise bits times planes, such as 4 for 1 bit in 4 planes.
  params.bitsPerPixel = trueColor ? 24 : h.bitsPerPixel * h.planes;
  return decodeSuccess(std::move(*picture), params);
}

// One plane line coded in runs; a lone byte of the run range needs a run of one.
void encodeRleLine(std::span<const std::uint8_t> line, ByteWriter& out) {
  // Runs stop at 63 and at the line's end, so the writer never carries a run into the next line.
  for (std::size_t i = 0; i < line.size();) {
    std::size_t run = 1;
    while (i + run < line.size() && run < kLongestRun && line[i + run] == line[i]) ++run;
    // A lone byte of 0xC0 or more would be read as a run mark, so it is written as 0xC1 followed
    // by the byte.
    if (run > 1 || line[i] >= kRunMark) out.u8(std::uint8_t(kRunMark + run));
    out.u8(line[i]);
    i += run;
  }
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  if (!encodableImage(image, error)) return false;
  // Width up to 0xFFFE because the line length rounds up to even and must fit 16 bits; height up
  // to 0x10000 because yMax is height minus 1.
  if (image.width > 0xFFFE || image.height > 0x10000) {
    error = QStringLiteral("the picture is too large for a PCX file");
    return false;
  }
  // Lines are kept even: width 5 gives 6 bytes per plane.
  const std::uint16_t bytesPerLine = std::uint16_t(image.width + image.width % 2);
  const bool rle = params.pcxCompression != 0;
  const std::size_t start = out.size();
  ByteWriter w(out);
  w.u8(kManufacturer);
  // Versions outside 0..5 are clamped to the nearest end.
  w.u8(std::uint8_t(std::clamp(params.pcxVersion, 0, 5)));
  w.u8(rle ? 1 : 0);
  // Eight bits per pixel in the three planes written below.
  w.u8(8);
  w.u16(0);
  w.u16(0);
  w.u16(std::uint16_t(image.width - 1));
  w.u16(std::uint16_t(image.height - 1));
  w.u16(72);
  w.u16(72);
  // The header palette holds the default colours, stored red, green, blue.
  for (const Bgr& c : kDefaultEga) {
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
  }
  w.u8(0);
  w.u8(3);
  w.u16(bytesPerLine);
  w.u16(1);  // colour
  // Padding is counted from start, since out may already hold bytes before this file.
  w.fill(kHeaderBytes - (w.position() - start), 0);

  // For odd widths the last byte is never overwritten and stays 0.
  std::vector<std::uint8_t> plane(bytesPerLine, 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* in = image.row(y);
    // Planes go red, green, blue, the order the decoder reads for true colour.
    for (int channel = 2; channel >= 0; --channel) {  // red, green, blue
      for (int x = 0; x < image.width; ++x) plane[std::size_t(x)] = in[3 * x + channel];
      if (rle)
        encodeRleLine(plane, w);
      else
        w.writeBytes(plane);
    }
  }
  return w.ok();
}

}  // namespace

// Built once on first use; the guarded wrappers turn bad_alloc in decode or encode into an error.
const Codec& pcxCodec() {
  static const Codec codec{ImageFormat::Pcx, "PCX", sniff, guardedDecode<decode>,
                           guardedEncode<encode>};
  return codec;
}

}  // namespace q24::imagefiles
