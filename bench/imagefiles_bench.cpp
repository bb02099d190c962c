// Decoding and encoding a 4000 x 3000 photo-like picture through the
// program's codecs, each beside the same library called directly with the
// same settings (its natural RGB top-down rows instead of the planes'
// blue-green-red bottom-up ones).
#include <benchmark/benchmark.h>

#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/testing/TestImages.h"

namespace q24::imagefiles {
namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

const PlaneBuffer& photo() {
  static const PlaneBuffer image = testimages::photo(kWidth, kHeight);
  return image;
}

// The picture as the libraries take it: RGB rows, top first.
const std::vector<std::uint8_t>& photoRgb() {
  static const std::vector<std::uint8_t> rgb = [] {
    // The buffer is packed at width * 3 bytes per row without stride padding, and row y is written
    // at offset y * width * 3.
    std::vector<std::uint8_t> out(std::size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
      const std::uint8_t* src = photo().view().row(y);
      std::uint8_t* dst = &out[std::size_t(y) * kWidth * 3];
      for (int x = 0; x < kWidth; ++x) {
        // The first and third bytes are swapped, so plane bytes (10, 20, 30) become (30, 20, 10).
        dst[3 * x] = src[3 * x + 2];
        dst[3 * x + 1] = src[3 * x + 1];
        dst[3 * x + 2] = src[3 * x];
      }
    }
    return out;
  }();
  return rgb;
}

// The stored defaults, as "Save As..." uses them; JPEG at the default
// quality 50.
const FormatParameters kParams{};

const std::vector<std::uint8_t>& encoded(const Codec& codec) {
  // One cached file per format, encoded on first use so that encoding stays out of the decode
  // timings.
  static std::vector<std::uint8_t> files[3];
  // Index 0 is PNG, 1 JPEG, and any other format 2.
  const int i = codec.format == ImageFormat::Png ? 0 : codec.format == ImageFormat::Jpeg ? 1 : 2;
  if (files[i].empty()) {
    QString error;
    // The error text is discarded; the cache is refilled only while its vector is still empty.
    codec.encode(photo().view(), kParams, files[i], error);
  }
  return files[i];
}

void decodeOurs(benchmark::State& state, const Codec& codec) {
  const std::vector<std::uint8_t>& bytes = encoded(codec);
  for (auto _ : state) {
    DecodeResult r = codec.decode(bytes);
    // Passing the decoded data pointer to DoNotOptimize keeps the decode from being optimized
    // away; the result is destroyed at the end of each iteration.
    benchmark::DoNotOptimize(r.picture->image.data());
  }
}

void encodeOurs(benchmark::State& state, const Codec& codec) {
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    // clear() keeps the vector's capacity, so iterations after the first write into memory already
    // allocated.
    out.clear();
    QString error;
    codec.encode(photo().view(), kParams, out, error);
    benchmark::DoNotOptimize(out.data());
  }
}

// ---- PNG, direct --------------------------------------------------------

struct PngInput {
  const std::vector<std::uint8_t>* bytes;
  // The read offset, advanced by every libpng read callback.
  std::size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // Copies the next n bytes from the current offset and moves the offset past them.
  std::memcpy(out, in->bytes->data() + in->pos, n);
  in->pos += n;
}

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  // Appends each chunk libpng emits to the output vector.
  out->insert(out->end(), data, data + n);
}

void BM_Png_decode(benchmark::State& state) {
  decodeOurs(state, pngCodec());
}
BENCHMARK(BM_Png_decode)->Unit(benchmark::kMillisecond);

void BM_Png_decode_Peer(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = encoded(pngCodec());
  for (auto _ : state) {
    // The output buffer is allocated inside the loop, so its allocation is part of each timed
    // decode.
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngInput in{&bytes, 0};
    png_set_read_fn(png, &in, pngRead);
    png_read_info(png, info);
    // Needed before png_read_update_info so that png_read_image de-interlaces an interlaced file
    // into plain rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    std::vector<png_bytep> rows(kHeight);
    // Row pointers run top-down into the packed buffer, each width * 3 bytes apart.
    for (int y = 0; y < kHeight; ++y) rows[std::size_t(y)] = &rgb[std::size_t(y) * kWidth * 3];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_Png_decode_Peer)->Unit(benchmark::kMillisecond);

void BM_Png_encode(benchmark::State& state) {
  encodeOurs(state, pngCodec());
}
BENCHMARK(BM_Png_encode)->Unit(benchmark::kMillisecond);

void BM_Png_encode_Peer(benchmark::State& state) {
  const std::vector<std::uint8_t>& rgb = photoRgb();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWrite, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Takes its compression level from the same defaults as our encoder, and uses the "none"
    // filter only.
    png_set_compression_level(png, kParams.pngCompression);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
      rows[std::size_t(y)] = const_cast<png_bytep>(&rgb[std::size_t(y) * kWidth * 3]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Png_encode_Peer)->Unit(benchmark::kMillisecond);

// ---- JPEG, direct -------------------------------------------------------

void BM_Jpeg_decode(benchmark::State& state) {
  decodeOurs(state, jpegCodec());
}
BENCHMARK(BM_Jpeg_decode)->Unit(benchmark::kMillisecond);

void BM_Jpeg_decode_Peer(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = encoded(jpegCodec());
  for (auto _ : state) {
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The standard error manager ends the process on a fatal libjpeg error, so no recovery path
    // exists here.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // The output colour space must be set after the header is read and before decompression
    // starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
      const int y = int(cinfo.output_scanline);
      // Rows go in batches of up to 16. At y = 2992, n = min(16, 8) = 8, and the loop follows
      // output_scanline, so a short read resumes where it stopped.
      const int n = std::min(16, kHeight - y);
      for (int i = 0; i < n; ++i) rows[i] = &rgb[std::size_t(y + i) * kWidth * 3];
      jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_Jpeg_decode_Peer)->Unit(benchmark::kMillisecond);

void BM_Jpeg_encode(benchmark::State& state) {
  encodeOurs(state, jpegCodec());
}
BENCHMARK(BM_Jpeg_encode)->Unit(benchmark::kMillisecond);

void BM_Jpeg_encode_Peer(benchmark::State& state) {
  const std::vector<std::uint8_t>& rgb = photoRgb();
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and grows it as needed; it is released with std::free
    // after compression finishes.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first; the quality
    // setting must come after the defaults, or they would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kParams.jpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPROW rows[16];
    while (cinfo.next_scanline < cinfo.image_height) {
      const int y = int(cinfo.next_scanline);
      // The same batching as the decoder, driven by next_scanline.
      const int n = std::min(16, kHeight - y);
      for (int i = 0; i < n; ++i)
        rows[i] = const_cast<JSAMPROW>(&rgb[std::size_t(y + i) * kWidth * 3]);
      jpeg_write_scanlines(&cinfo, rows, JDIMENSION(n));
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
}
BENCHMARK(BM_Jpeg_encode_Peer)->Unit(benchmark::kMillisecond);

// ---- TIFF, direct -------------------------------------------------------

struct TiffMemory {
  // Reading sets only `input`; writing sets `output`, which size() prefers when present.
  const std::vector<std::uint8_t>* input = nullptr;
  std::vector<std::uint8_t>* output = nullptr;
  std::uint64_t pos = 0;
  std::uint64_t size() const { return output ? output->size() : input->size(); }
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t n) {
  auto* m = static_cast<TiffMemory*>(h);
  const std::uint64_t k =
      std::min<std::uint64_t>(std::uint64_t(n), m->size() - std::min(m->pos, m->size()));
  std::memcpy(buf, (m->output ? m->output->data() : m->input->data()) + m->pos, k);
  m->pos += k;
  return tmsize_t(k);
}
tmsize_t tiffWrite(thandle_t h, void* buf, tmsize_t n) {
  auto* m = static_cast<TiffMemory*>(h);
  const auto* bytes = static_cast<const std::uint8_t*>(buf);
  // Writes at the end are appended. Writes after a seek back overwrite in place, growing the
  // vector when they run past its end: size 100, pos 96 and n = 8 resize it to 104.
  if (m->pos == m->output->size()) {
    m->output->insert(m->output->end(), bytes, bytes + n);
  } else {
    if (m->pos + std::uint64_t(n) > m->output->size()) m->output->resize(m->pos + std::uint64_t(n));
    std::memcpy(m->output->data() + m->pos, buf, std::size_t(n));
  }
  m->pos += std::uint64_t(n);
  return n;
}
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<TiffMemory*>(h);
  // SEEK_SET counts from 0, SEEK_CUR from pos and anything else from the end, then adds off.
  m->pos = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->size()) + off;
  return m->pos;
}
int tiffClose(thandle_t) {
  return 0;
}
toff_t tiffSize(thandle_t h) {
  return static_cast<TiffMemory*>(h)->size();
}
int tiffMap(thandle_t h, void** base, toff_t* size) {
  auto* m = static_cast<TiffMemory*>(h);
  // Mapping is refused while writing, so libtiff uses the write and seek callbacks; when reading
  // it maps the input bytes directly.
  if (m->output) return 0;
  *base = const_cast<std::uint8_t*>(m->input->data());
  *size = m->input->size();
  return 1;
}
void tiffUnmap(thandle_t, void*, toff_t) {}

TIFF* openTiff(TiffMemory& m, const char* mode) {
  return TIFFClientOpen("bench", mode, &m, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                        tiffMap, tiffUnmap);
}

void BM_Tiff_decode(benchmark::State& state) {
  decodeOurs(state, tiffCodec());
}
BENCHMARK(BM_Tiff_decode)->Unit(benchmark::kMillisecond);

void BM_Tiff_decode_Peer(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = encoded(tiffCodec());
  for (auto _ : state) {
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    TiffMemory m{&bytes};
    TIFF* tif = openTiff(m, "r");
    for (int y = 0; y < kHeight; ++y)
      TIFFReadScanline(tif, &rgb[std::size_t(y) * kWidth * 3], std::uint32_t(y), 0);
    TIFFClose(tif);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_Tiff_decode_Peer)->Unit(benchmark::kMillisecond);

void BM_Tiff_encode(benchmark::State& state) {
  encodeOurs(state, tiffCodec());
}
BENCHMARK(BM_Tiff_encode)->Unit(benchmark::kMillisecond);

void BM_Tiff_encode_Peer(benchmark::State& state) {
  const std::vector<std::uint8_t>& rgb = photoRgb();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    TiffMemory m;
    m.output = &out;
    TIFF* tif = openTiff(m, "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(kWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(kHeight));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // Passing 0 lets libtiff pick its default rows per strip for this width.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    for (int y = 0; y < kHeight; ++y)
      TIFFWriteScanline(tif, const_cast<std::uint8_t*>(&rgb[std::size_t(y) * kWidth * 3]),
                        std::uint32_t(y), 0);
    // Writes the image directory before TIFFClose releases the handle.
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Tiff_encode_Peer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace q24::imagefiles
