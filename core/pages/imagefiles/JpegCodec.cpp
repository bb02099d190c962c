// JPEG through libjpeg-turbo. The library's error exit would end the process,
// so errors jump back here instead. Rows go straight between the plane and the
// library in blue-green-red order; CMYK and YCCK files are converted here.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/PixelRows.h"

namespace q24::imagefiles {
namespace {

// A progressive file may repeat scans without end; real files stay far below.
constexpr int kMaxScans = 1000;

// Bundles the library's error table with the jump target and the message text. base must stay the
// first member: the library keeps only a pointer to base, and onErrorExit casts that pointer back
// to the whole struct. After a failed call, decodeAt and encode report whatever message holds.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 8] = "JPEG error";
};

// Replaces the library's error exit, which must not return. It formats the library's message, adds
// the "JPEG: " prefix and jumps back to the setjmp in decodeInto or encodeInto. Those then return
// false, and their caller destroys the library object.
[[noreturn]] void onErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  std::snprintf(err->message, sizeof err->message, "JPEG: %s", text);
  std::longjmp(err->jump, 1);
}

// Corrupt-data warnings are tolerated except a file cut short, which would
// otherwise come out padded with grey.
void onMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings and the others are trace messages. Everything except the
  // end-of-data warning is dropped without output.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) onErrorExit(cinfo);
}

// Only decodeAt installs this monitor, and the library calls it while it reads. Once the scan
// counter passes kMaxScans, the decode fails with the library's bad-progression message instead of
// running on. Compressor objects pass through untouched.
void onProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
      // msg_code decides which library message format_message produces in onErrorExit.
      cinfo->err->msg_code = JERR_BAD_PROGRESSION;
      onErrorExit(cinfo);
    }
  }
}

// Starts from the library's defaults and overrides three hooks; output_message becomes a no-op, so
// nothing reaches standard error. This must run before jpeg_create_compress or
// jpeg_create_decompress, which already use the error table.
void installErrors(ErrorManager& err) {
  jpeg_std_error(&err.base);
  err.base.error_exit = onErrorExit;
  err.base.emit_message = onMessage;
  err.base.output_message = [](j_common_ptr) {};
}

// The settings number the colour spaces 0 YCbCr, 1 grey, 2 RGB, 3 CMYK,
// 4 YCbCrK; these two translate between that numbering and the library's.
J_COLOR_SPACE writerJpegColorSpace(int stored) {
  static constexpr J_COLOR_SPACE kSpaces[] = {JCS_YCbCr, JCS_GRAYSCALE, JCS_RGB, JCS_CMYK,
                                              JCS_YCCK};
  // Out-of-range settings clamp to the ends: -3 writes YCbCr and 9 writes YCbCrK.
  return kSpaces[std::clamp(stored, 0, 4)];
}

// Any space not listed here reads back as 0, including YCbCr itself.
int storedJpegColorSpace(J_COLOR_SPACE space) {
  switch (space) {
    case JCS_GRAYSCALE:
      return 1;
    case JCS_RGB:
      return 2;
    case JCS_CMYK:
      return 3;
    case JCS_YCCK:
      return 4;
    default:
      return 0;
  }
}

bool sniff(std::span<const std::uint8_t> data) {
  // A JPEG starts with the FF D8 marker, and the next marker begins with FF again. Fewer than
  // three bytes never match.
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

constexpr int kStdLuminance[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                   58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                   22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                   77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                   103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};

// The quality setting that scales the standard luminance table closest to
// the file's first table (the file does not store it).
int estimateQuality(j_decompress_ptr cinfo) {
  // Table 0 is the first table the header defined. If there is none, quality is reported as 0.
  const JQUANT_TBL* table = cinfo->quant_tbl_ptrs[0];
  if (!table) return 0;
  std::int64_t sum = 0;
  std::int64_t stdSum = 0;
  for (int i = 0; i < 64; ++i) {
    sum += table->quantval[i];
    stdSum += kStdLuminance[i];
  }
  // Computes the percentage of the standard sum, rounded, and inverts the library's scaling (200 -
  // 2q for q of 50 and up, 5000 / q below). Quality 75 scales the entries by 50, the sums give
  // about 50, and (200 - 50 + 1) / 2 = 75. Quality 25 scales them by 200, and (5000 + 100) / 200 =
  // 25. Per-entry rounding makes this an estimate.
  const std::int64_t scale = (sum * 100 + stdSum / 2) / stdSum;
  // The second branch runs only when scale exceeds 100, so it never divides by zero.
  const std::int64_t quality = scale <= 100 ? (200 - scale + 1) / 2 : (5000 + scale / 2) / scale;
  return int(std::clamp<std::int64_t>(quality, 1, 100));
}

// Inverted CMYK as Adobe writes it: each channel times K.
void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int count, bool inverted) {
  // Without an Adobe marker the channels are stored plainly, so they are flipped first and both
  // cases share one formula. Inverted (255, 128, 0, 255) gives blue 0, green 128 and red 255.
  // Adding 127 rounds to the nearest value.
  for (int i = 0; i < count; ++i, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = std::uint8_t((y * k + 127) / 255);
    bgr[1] = std::uint8_t((m * k + 127) / 255);
    bgr[2] = std::uint8_t((c * k + 127) / 255);
  }
}

// Inverts cmykToBgr's inverted form. K is the brightest channel, and each colour is scaled so that
// times K over 255 gives it back. For example, red 40, green 20 and blue 10 become C 255, M 128, Y
// 64 and K 40, which decode back to 40, 20, 10.
void bgrToInvertedCmyk(const std::uint8_t* bgr, std::uint8_t* cmyk, int count) {
  for (int i = 0; i < count; ++i, bgr += 3, cmyk += 4) {
    const int b = bgr[0], g = bgr[1], r = bgr[2];
    const int maxRgb = std::max({r, g, b});
    cmyk[3] = std::uint8_t(maxRgb);
    // Black would divide by zero here. Zero channels with K 0 decode to black anyway.
    if (maxRgb == 0) {
      cmyk[0] = cmyk[1] = cmyk[2] = 0;
      continue;
    }
    cmyk[0] = std::uint8_t((r * 255 + maxRgb / 2) / maxRgb);
    cmyk[1] = std::uint8_t((g * 255 + maxRgb / 2) / maxRgb);
    cmyk[2] = std::uint8_t((b * 255 + maxRgb / 2) / maxRgb);
  }
}

// Everything the library points into lives here, on the heap, at one fixed address for the whole
// decode. Reaching the state through a reference also keeps it out of decodeInto's locals:
// non-volatile locals changed after setjmp are indeterminate once longjmp returns there.
struct DecodeState {
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress;
  ErrorManager err;
  std::optional<PlaneBuffer> image;
  std::vector<std::uint8_t> cmykRow;
  FormatParameters params;
  int longSide = 0;  // 0: full size; else the reduced decode's smallest longer side
  int fullWidth = 0;
  int fullHeight = 0;
};

// The smallest of the library's scales n/8 whose longer side still reaches
// `longSide` (8/8 when none does).
unsigned reducedScale(unsigned width, unsigned height, int longSide) {
  // Each candidate size is rounded up, as the library rounds scaled sizes. For 200 x 100 and
  // longSide 40, 1/8 gives 25 and 2/8 gives 50, so n is 2 and the output is 50 x 25.
  const unsigned side = std::max(width, height);
  for (unsigned n = 1; n < 8; ++n)
    if ((side * n + 7) / 8 >= unsigned(longSide)) return n;
  return 8;
}

bool decodeInto(DecodeState& s, std::span<const std::uint8_t> data) {
  j_decompress_ptr cinfo = &s.cinfo;
  // Must come before the first library call that can fail. A later error exit lands here with the
  // message already set.
  if (setjmp(s.err.jump)) return false;
  // The library reads straight from data, so data must outlive the decode.
  jpeg_mem_src(cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(cinfo, TRUE);
  // Checked on the full size, before any reduced scale is chosen, so a thumbnail read refuses the
  // same files a full read does.
  if (!sizeAllowed(cinfo->image_width, cinfo->image_height)) {
    std::snprintf(s.err.message, sizeof s.err.message, "JPEG: image too large");
    return false;
  }
  s.fullWidth = int(cinfo->image_width);
  s.fullHeight = int(cinfo->image_height);
  if (s.longSide > 0) {
    cinfo->scale_num = reducedScale(cinfo->image_width, cinfo->image_height, s.longSide);
    cinfo->scale_denom = 8;
  }
  // These come from the header alone: the colour space as the file declares it, and 8 bits per
  // stored component, so 32 for CMYK.
  s.params.jpegColorSpace = storedJpegColorSpace(cinfo->jpeg_color_space);
  s.params.jpegProgressive = cinfo->progressive_mode != 0;
  s.params.jpegQuality = estimateQuality(cinfo);
  s.params.bitsPerPixel = 8 * cinfo->num_components;
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  // CMYK and YCCK come out as four-channel CMYK, which cmykToBgr then converts. The library
  // converts every other space, grey included, straight to three-byte blue-green-red.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  // Sets output_width and output_height, which include the reduced scale.
  jpeg_start_decompress(cinfo);
  const int width = int(cinfo->output_width);
  const int height = int(cinfo->output_height);
  s.image = allocateImage(width, height);
  if (!s.image) {
    std::snprintf(s.err.message, sizeof s.err.message, "JPEG: image too large");
    return false;
  }
  const PlaneView view = s.image->view();
  if (cmyk) {
    s.cmykRow.resize(std::size_t(width) * 4);
    JSAMPROW row = s.cmykRow.data();
    // output_scanline is read before each call because the call advances it.
    while (cinfo->output_scanline < cinfo->output_height) {
      const int y = int(cinfo->output_scanline);
      jpeg_read_scanlines(cinfo, &row, 1);
      // The Adobe marker selects the inverted reading.
      cmykToBgr(row, view.row(y), width, cinfo->saw_Adobe_marker);
    }
  } else {
    // Up to 16 row pointers point straight into the plane, so there is no copy. The library may
    // deliver fewer rows than asked, and the next batch restarts from output_scanline, so no row
    // is skipped.
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
      const int y = int(cinfo->output_scanline);
      const int n = std::min<int>(16, height - y);
      for (int i = 0; i < n; ++i) rows[i] = view.row(y + i);
      jpeg_read_scanlines(cinfo, rows, JDIMENSION(n));
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

DecodeResult decodeAt(std::span<const std::uint8_t> data, int longSide, int* fullWidth,
                      int* fullHeight) {
  if (!sniff(data)) return {std::nullopt, QStringLiteral("not a JPEG file")};
  auto s = std::make_unique<DecodeState>();
  s->longSide = longSide;
  // The order matters: the error table must be filled and linked before jpeg_create_decompress.
  installErrors(s->err);
  s->cinfo.err = &s->err.base;
  jpeg_create_decompress(&s->cinfo);
  s->progress.progress_monitor = onProgress;
  s->cinfo.progress = &s->progress;
  const bool ok = decodeInto(*s, data);
  // Runs on success and failure alike, so the library's memory is freed after a longjmp too.
  jpeg_destroy_decompress(&s->cinfo);
  if (!ok) return {std::nullopt, QString::fromLatin1(s->err.message)};
  // The full sizes are written only on success.
  if (fullWidth) *fullWidth = s->fullWidth;
  if (fullHeight) *fullHeight = s->fullHeight;
  return {DecodedImage{std::move(*s->image), s->params, 0}, {}};
}

DecodeResult decode(std::span<const std::uint8_t> data) {
  return decodeAt(data, 0, nullptr, nullptr);
}

// Compressed bytes go to a fixed buffer that is appended to the output
// whenever it fills.
struct VectorDestination {
  // The library holds only a pointer to base, so base must come first for the casts in the
  // callbacks below.
  jpeg_destination_mgr base;
  std::vector<std::uint8_t>* out;
  std::uint8_t buffer[1 << 16];
};

void initDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = sizeof d->buffer;
}

boolean emptyBuffer(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  // The library calls this only when free_in_buffer is 0, so the whole buffer is full whatever
  // next_output_byte says. Returning TRUE tells the library the space was freed rather than
  // suspending.
  d->out->insert(d->out->end(), d->buffer, d->buffer + sizeof d->buffer);
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = sizeof d->buffer;
  return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  // Called by jpeg_finish_compress, and appends only the filled part of the last buffer. If
  // compression fails before that point, encode trims whatever emptyBuffer already appended.
  d->out->insert(d->out->end(), d->buffer, d->buffer + (sizeof d->buffer - d->base.free_in_buffer));
}

struct EncodeState {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  VectorDestination dest;
  std::vector<std::uint8_t> cmykRow;
};

bool encodeInto(EncodeState& s, const PlaneView& image, const FormatParameters& params) {
  j_compress_ptr cinfo = &s.cinfo;
  if (setjmp(s.err.jump)) return false;
  s.dest.base.init_destination = initDestination;
  s.dest.base.empty_output_buffer = emptyBuffer;
  s.dest.base.term_destination = termDestination;
  cinfo->dest = &s.dest.base;
  cinfo->image_width = JDIMENSION(image.width);
  cinfo->image_height = JDIMENSION(image.height);
  const J_COLOR_SPACE target = writerJpegColorSpace(params.jpegColorSpace);
  const bool cmyk = target == JCS_CMYK || target == JCS_YCCK;
  // These must be set before jpeg_set_defaults, which reads in_color_space; jpeg_set_colorspace
  // then picks the stored space. For CMYK and YCCK it also has the library write an Adobe marker,
  // so decodeInto reads these files back as inverted, matching bgrToInvertedCmyk.
  cinfo->input_components = cmyk ? 4 : 3;
  cinfo->in_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_set_defaults(cinfo);
  jpeg_set_colorspace(cinfo, target);
  // TRUE forces baseline tables, which keeps every entry within 1 to 255.
  jpeg_set_quality(cinfo, std::clamp(params.jpegQuality, 1, 100), TRUE);
  static constexpr J_DCT_METHOD kMethods[] = {JDCT_ISLOW, JDCT_IFAST, JDCT_FLOAT};
  // 0 selects ISLOW, 1 IFAST and 2 FLOAT; other values clamp to the nearer end.
  cinfo->dct_method = kMethods[std::clamp(params.jpegDctMethod, 0, 2)];
  cinfo->optimize_coding = params.jpegOptimalHuffman ? TRUE : FALSE;
  cinfo->smoothing_factor = std::clamp(params.jpegSmooth, 0, 100);
  // Must come after jpeg_set_colorspace, because the scan script depends on the stored components.
  if (params.jpegProgressive) jpeg_simple_progression(cinfo);
  jpeg_start_compress(cinfo, TRUE);
  if (cmyk) {
    s.cmykRow.resize(std::size_t(image.width) * 4);
    JSAMPROW row = s.cmykRow.data();
    while (cinfo->next_scanline < cinfo->image_height) {
      bgrToInvertedCmyk(image.row(int(cinfo->next_scanline)), row, image.width);
      jpeg_write_scanlines(cinfo, &row, 1);
    }
  } else {
    JSAMPROW rows[16];
    while (cinfo->next_scanline < cinfo->image_height) {
      const int y = int(cinfo->next_scanline);
      const int n = std::min(16, image.height - y);
      for (int i = 0; i < n; ++i) rows[i] = image.row(y + i);
      jpeg_write_scanlines(cinfo, rows, JDIMENSION(n));
    }
  }
  jpeg_finish_compress(cinfo);
  return true;
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  // Only three-channel pictures are written. 65500 is the library's largest dimension.
  if (!image.valid() || image.channels != 3 || image.width > 65500 || image.height > 65500) {
    error = QStringLiteral("JPEG: nothing to write or image too large");
    return false;
  }
  auto s = std::make_unique<EncodeState>();
  installErrors(s->err);
  s->cinfo.err = &s->err.base;
  jpeg_create_compress(&s->cinfo);
  s->dest.out = &out;
  // out may already hold bytes. The stream is appended after them, and on failure out is cut back
  // to this size, so no partial stream remains.
  const std::size_t start = out.size();
  const bool ok = encodeInto(*s, image, params);
  jpeg_destroy_compress(&s->cinfo);
  if (!ok) {
    out.resize(start);
    error = QString::fromLatin1(s->err.message);
  }
  return ok;
}

}  // namespace

DecodeResult decodeJpegReduced(std::span<const std::uint8_t> data, int longSide, int& fullWidth,
                               int& fullHeight) {
  fullWidth = fullHeight = 0;
  // Clamping to 1 keeps the reduced path even for 0 or a negative side, which decodeAt would treat
  // as full size. A side of 1 always selects 1/8.
  return decodeAt(data, std::max(longSide, 1), &fullWidth, &fullHeight);
}

const Codec& jpegCodec() {
  static const Codec codec{ImageFormat::Jpeg, "JPEG", sniff, decode, encode};
  return codec;
}

}  // namespace q24::imagefiles
