// JPEG 2000 through OpenJPEG: the JP2 file format and bare code streams,
// read from and written to memory. Pictures are written losslessly (the
// reversible wavelet with the colour transform): no setting asks for a rate.
#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/PixelRows.h"

namespace q24::imagefiles {
namespace {

// Each codec recognises its data only by these leading bytes, and sniffing needs at least their
// full length.
constexpr std::uint8_t kJp2Signature[] = {0,   0,   0,    0x0C, 'j',  'P',
                                          ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kJ2kSignature[] = {0xFF, 0x4F, 0xFF, 0x51};

bool sniffJp2(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kJp2Signature &&
         std::memcmp(data.data(), kJp2Signature, sizeof kJp2Signature) == 0;
}

bool sniffJ2k(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kJ2kSignature &&
         std::memcmp(data.data(), kJ2kSignature, sizeof kJ2kSignature) == 0;
}

// A byte buffer with a position, for the library's stream callbacks.
struct MemoryStream {
  // input serves reads. When output is set, writes go after the start bytes it already held, and
  // pos counts from there.
  std::span<const std::uint8_t> input;
  std::vector<std::uint8_t>* output = nullptr;
  std::size_t start = 0;
  std::uint64_t pos = 0;

  // While writing, the size is what this stream has written since start, so seeks and skips are
  // relative to its own bytes.
  std::uint64_t size() const { return output ? output->size() - start : input.size(); }
};

OPJ_SIZE_T readStream(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  // Returning -1 as an unsigned count tells the library the data is exhausted.
  if (s->pos >= s->input.size()) return OPJ_SIZE_T(-1);
  const std::size_t n = std::min<std::uint64_t>(count, s->input.size() - s->pos);
  std::memcpy(buffer, s->input.data() + s->pos, n);
  s->pos += n;
  return n;
}

OPJ_SIZE_T writeStream(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  const std::uint64_t end = s->pos + count;
  // Writing past the end grows the vector, and the resize zero-fills any gap left by a skip or
  // seek. Example: with start 10, pos 4 and count 6, end is 10 and the vector becomes 20 bytes
  // long.
  if (end > s->size()) s->output->resize(s->start + end);
  std::memcpy(s->output->data() + s->start + s->pos, buffer, count);
  s->pos = end;
  return count;
}

OPJ_OFF_T skipStream(OPJ_OFF_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  const std::int64_t target = std::int64_t(s->pos) + count;
  if (target < 0) return -1;
  // While reading, a skip beyond the end stops at the end and returns the distance actually moved.
  // Example: size 100, pos 90 and count 30 move 10 and return 10.
  if (!s->output && std::uint64_t(target) > s->size()) {
    const OPJ_OFF_T moved = OPJ_OFF_T(s->size() - s->pos);
    s->pos = s->size();
    return moved;
  }
  s->pos = std::uint64_t(target);
  return count;
}

OPJ_BOOL seekStream(OPJ_OFF_T pos, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  // Seeking past the end is refused only while reading; while writing, the next write fills up to
  // that point.
  if (pos < 0 || (!s->output && std::uint64_t(pos) > s->size())) return OPJ_FALSE;
  s->pos = std::uint64_t(pos);
  return OPJ_TRUE;
}

struct Messages {
  char text[256] = "";
};

// Keeps only the first error, prefixed and stripped of one trailing newline.
void onError(const char* msg, void* user) {
  auto* m = static_cast<Messages*>(user);
  if (m->text[0] == '\0') {
    std::snprintf(m->text, sizeof m->text, "JPEG 2000: %s", msg ? msg : "error");
    const std::size_t n = std::strlen(m->text);
    if (n && m->text[n - 1] == '\n') m->text[n - 1] = '\0';
  }
}
// Warnings and info messages are dropped.
void onQuiet(const char*, void*) {}

opj_stream_t* makeStream(MemoryStream& ms, bool input) {
  // Uses a 64 KiB buffer. The data length is set only for reading, so the library knows where the
  // input ends.
  opj_stream_t* stream = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
  if (!stream) return nullptr;
  opj_stream_set_user_data(stream, &ms, nullptr);
  if (input) {
    opj_stream_set_user_data_length(stream, ms.input.size());
    opj_stream_set_read_function(stream, readStream);
  } else {
    opj_stream_set_write_function(stream, writeStream);
  }
  opj_stream_set_skip_function(stream, skipStream);
  opj_stream_set_seek_function(stream, seekStream);
  return stream;
}

// One component's sample at image position (x, y), scaled to 8 bits.
struct ComponentReader {
  const opj_image_comp_t* comp;
  int offset = 0;
  int shiftDown = 0;
  int maxValue = 255;
  std::uint32_t originX = 0;
  std::uint32_t originY = 0;

  // prec is clamped to 1..31 so the shifts stay in range. Signed samples are offset by half their
  // range. Precision above 8 is shifted down, and precision below 8 is stretched to 0..255 in at.
  // Example: signed 12-bit gives offset 2048 and shift 4, so -2048 maps to 0 and 2047 maps to 4095
  // >> 4 = 255.
  ComponentReader(const opj_image_comp_t& c, const opj_image_t& image)
      : comp(&c), originX(image.x0), originY(image.y0) {
    const int prec = int(std::clamp<OPJ_UINT32>(c.prec, 1, 31));
    offset = c.sgnd ? 1 << (prec - 1) : 0;
    shiftDown = std::max(0, prec - 8);
    maxValue = prec >= 8 ? 255 : (1 << prec) - 1;
  }

  // Maps an image position to component coordinates through the subsampling factors and the
  // component's origin, then clamps it to the component's bounds. Example: with dx 2 and image
  // origin 0, x 5 gives cx 2.
  int at(std::uint32_t x, std::uint32_t y) const {
    std::uint32_t cx = (originX + x) / comp->dx;
    std::uint32_t cy = (originY + y) / comp->dy;
    cx = cx >= comp->x0 ? std::min(cx - comp->x0, comp->w - 1) : 0;
    cy = cy >= comp->y0 ? std::min(cy - comp->y0, comp->h - 1) : 0;
    std::int64_t v = std::int64_t(comp->data[std::size_t(cy) * comp->w + cx]) + offset;
    v >>= shiftDown;
    // Low precisions are scaled up with rounding. With 4 bits, maxValue is 15, so 8 becomes (2040
    // + 7) / 15 = 136 and 15 becomes 255.
    if (maxValue != 255) v = (v * 255 + maxValue / 2) / maxValue;
    return int(std::clamp<std::int64_t>(v, 0, 255));
  }
};

std::uint8_t clampByte(int v) {
  return std::uint8_t(std::clamp(v, 0, 255));
}

std::optional<PlaneBuffer> toPlane(const opj_image_t& image, QString& error) {
  const std::uint32_t width = image.x1 - image.x0;
  const std::uint32_t height = image.y1 - image.y0;
  if (image.x1 <= image.x0 || image.y1 <= image.y0 || !sizeAllowed(width, height)) {
    error = QStringLiteral("JPEG 2000: image size refused");
    return std::nullopt;
  }
  if (image.numcomps < 1 || !image.comps) {
    error = QStringLiteral("JPEG 2000: no components");
    return std::nullopt;
  }
  // Three or more components are read as colour; one or two are read as grey from the first
  // component only.
  const std::uint32_t used = image.numcomps >= 3 ? 3 : 1;
  // At most four components are checked, the most the colour path reads.
  for (std::uint32_t c = 0; c < std::min<std::uint32_t>(image.numcomps, 4); ++c) {
    const opj_image_comp_t& comp = image.comps[c];
    if (!comp.data || comp.w == 0 || comp.h == 0 || comp.dx == 0 || comp.dy == 0) {
      error = QStringLiteral("JPEG 2000: component without data");
      return std::nullopt;
    }
  }
  std::optional<PlaneBuffer> plane = allocateImage(int(width), int(height));
  if (!plane) {
    error = QStringLiteral("JPEG 2000: out of memory");
    return std::nullopt;
  }
  const PlaneView view = plane->view();
  if (used == 1) {
    const ComponentReader grey(image.comps[0], image);
    for (std::uint32_t y = 0; y < height; ++y) {
      std::uint8_t* px = view.row(int(y));
      for (std::uint32_t x = 0; x < width; ++x, px += 3)
        px[0] = px[1] = px[2] = std::uint8_t(grey.at(x, y));
    }
    return plane;
  }
  const ComponentReader c0(image.comps[0], image), c1(image.comps[1], image),
      c2(image.comps[2], image);
  // A subsampled second component is taken as chroma when the file names no colour space.
  const bool subsampled = image.comps[1].dx > 1 || image.comps[1].dy > 1;
  const bool ycc = image.color_space == OPJ_CLRSPC_SYCC ||
                   (image.color_space == OPJ_CLRSPC_UNSPECIFIED && subsampled);
  const bool cmyk = image.color_space == OPJ_CLRSPC_CMYK && image.numcomps >= 4;
  // c3 is read only for CMYK; otherwise it uses component 0 just so that it can be constructed.
  const ComponentReader c3(image.comps[cmyk ? 3 : 0], image);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* px = view.row(int(y));
    for (std::uint32_t x = 0; x < width; ++x, px += 3) {
      int r = c0.at(x, y), g = c1.at(x, y), b = c2.at(x, y);
      if (ycc) {
        const int cb = g - 128, cr = b - 128, luma = r;
        // These are 16.16 fixed-point factors: 91881/65536 ≈ 1.402, 22554 ≈ 0.344, 46802 ≈ 0.714
        // and 116130 ≈ 1.772, and adding 32768 rounds. Example: luma 100 and cr 10 give r = 100 +
        // (951578 >> 16) = 114.
        r = luma + ((91881 * cr + 32768) >> 16);
        g = luma - ((22554 * cb + 46802 * cr + 32768) >> 16);
        b = luma + ((116130 * cb + 32768) >> 16);
      } else if (cmyk) {
        // k is the brightness left after black: with cyan 0 and black 0, r = 255 * 255 / 255 =
        // 255.
        const int k = 255 - c3.at(x, y);
        r = (255 - r) * k / 255;
        g = (255 - g) * k / 255;
        b = (255 - b) * k / 255;
      }
      // Planes are stored blue, green, red.
      px[0] = clampByte(b);
      px[1] = clampByte(g);
      px[2] = clampByte(r);
    }
  }
  return plane;
}

DecodeResult decodeAs(std::span<const std::uint8_t> data, OPJ_CODEC_FORMAT format) {
  MemoryStream ms{data};
  Messages messages;
  opj_codec_t* codec = opj_create_decompress(format);
  opj_stream_t* stream = makeStream(ms, true);
  opj_image_t* image = nullptr;
  std::optional<PlaneBuffer> plane;
  QString error;
  if (codec && stream) {
    opj_set_error_handler(codec, onError, &messages);
    opj_set_warning_handler(codec, onQuiet, nullptr);
    opj_set_info_handler(codec, onQuiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Strict mode makes a truncated code stream fail instead of decoding partly.
    bool ok = opj_setup_decoder(codec, &parameters) &&
              opj_decoder_set_strict_mode(codec, OPJ_TRUE) &&
              opj_read_header(stream, codec, &image);
    // The size is checked after the header and before opj_decode runs.
    if (ok &&
        !sizeAllowed(std::int64_t(image->x1) - image->x0, std::int64_t(image->y1) - image->y0)) {
      std::snprintf(messages.text, sizeof messages.text, "JPEG 2000: image size refused");
      ok = false;
    }
    ok = ok && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    if (ok) plane = toPlane(*image, error);
  }
  // Cleanup runs on every path; image is destroyed only when the header read has set it.
  if (image) opj_image_destroy(image);
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  if (!plane) {
    // A conversion error from toPlane wins, then the library's first error, then a generic text.
    if (error.isEmpty())
      error = messages.text[0] ? QString::fromLatin1(messages.text)
                               : QStringLiteral("JPEG 2000: cannot decode");
    return {std::nullopt, error};
  }
  FormatParameters params;
  return {DecodedImage{std::move(*plane), params, 0}, {}};
}

DecodeResult decodeJp2(std::span<const std::uint8_t> data) {
  if (!sniffJp2(data)) return {std::nullopt, QStringLiteral("not a JP2 file")};
  return decodeAs(data, OPJ_CODEC_JP2);
}

DecodeResult decodeJ2k(std::span<const std::uint8_t> data) {
  if (!sniffJ2k(data)) return {std::nullopt, QStringLiteral("not a JPEG 2000 code stream")};
  return decodeAs(data, OPJ_CODEC_J2K);
}

bool encodeAs(const PlaneView& view, std::vector<std::uint8_t>& out, QString& error,
              OPJ_CODEC_FORMAT format) {
  if (!view.valid() || view.channels != 3) {
    error = QStringLiteral("JPEG 2000: nothing to write");
    return false;
  }
  // Three unsigned 8-bit components at full resolution, one per colour.
  opj_image_cmptparm_t comps[3];
  std::memset(comps, 0, sizeof comps);
  for (auto& c : comps) {
    c.dx = c.dy = 1;
    c.w = OPJ_UINT32(view.width);
    c.h = OPJ_UINT32(view.height);
    c.prec = 8;
    c.sgnd = 0;
  }
  opj_image_t* image = opj_image_create(3, comps, OPJ_CLRSPC_SRGB);
  if (!image) {
    error = QStringLiteral("JPEG 2000: out of memory");
    return false;
  }
  image->x0 = image->y0 = 0;
  image->x1 = OPJ_UINT32(view.width);
  image->y1 = OPJ_UINT32(view.height);
  for (int y = 0; y < view.height; ++y) {
    const std::uint8_t* px = view.row(y);
    const std::size_t base = std::size_t(y) * view.width;
    for (int x = 0; x < view.width; ++x, px += 3) {
      // The plane is blue, green, red, while the components are filled red, green, blue for the
      // sRGB image.
      image->comps[0].data[base + x] = px[2];
      image->comps[1].data[base + x] = px[1];
      image->comps[2].data[base + x] = px[0];
    }
  }
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  // A rate of 0 together with the reversible wavelet and the colour transform gives lossless
  // output.
  parameters.tcp_rates[0] = 0;  // lossless
  parameters.cp_disto_alloc = 1;
  parameters.irreversible = 0;
  parameters.tcp_mct = 1;
  int levels = 1;
  while (levels < 6 && (std::min(view.width, view.height) >> levels) > 0) ++levels;
  parameters.numresolution = levels;

  MemoryStream ms;
  ms.output = &out;
  // Output is appended after whatever out already holds; on failure out is cut back to this
  // length.
  ms.start = out.size();
  Messages messages;
  opj_codec_t* codec = opj_create_compress(format);
  opj_stream_t* stream = codec ? makeStream(ms, false) : nullptr;
  bool ok = codec && stream;
  if (ok) {
    opj_set_error_handler(codec, onError, &messages);
    opj_set_warning_handler(codec, onQuiet, nullptr);
    opj_set_info_handler(codec, onQuiet, nullptr);
    ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
         opj_encode(codec, stream) && opj_end_compress(codec, stream);
  }
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  opj_image_destroy(image);
  if (!ok) {
    out.resize(ms.start);
    error = messages.text[0] ? QString::fromLatin1(messages.text)
                             : QStringLiteral("JPEG 2000: cannot encode");
  }
  return ok;
}

bool encodeJp2(const PlaneView& image, const FormatParameters&, std::vector<std::uint8_t>& out,
               QString& error) {
  return encodeAs(image, out, error, OPJ_CODEC_JP2);
}

bool encodeJ2k(const PlaneView& image, const FormatParameters&, std::vector<std::uint8_t>& out,
               QString& error) {
  return encodeAs(image, out, error, OPJ_CODEC_J2K);
}

}  // namespace

const Codec& jp2Codec() {
  // The function-local static is built once, on the first call, and the same object is returned
  // each time.
  static const Codec codec{ImageFormat::Jp2, "JPEG 2000", sniffJp2, decodeJp2, encodeJp2};
  return codec;
}

const Codec& j2kCodec() {
  static const Codec codec{ImageFormat::J2k, "JPEG 2000 code stream", sniffJ2k, decodeJ2k,
                           encodeJ2k};
  return codec;
}

}  // namespace q24::imagefiles
