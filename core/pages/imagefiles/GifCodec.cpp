// GIF through giflib, read from and written to memory. Frames are composed
// on the logical screen as a viewer shows them (disposal methods,
// transparency, local palettes); the screen starts in its background colour.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/LibraryFrames.h"
#include "core/pages/imagefiles/PixelRows.h"

namespace q24::imagefiles {
namespace {

// Only the six-byte signature is checked: "GIF87a" or "GIF89a". readFrames later relies on byte 4
// to tell the version.
bool sniff(std::span<const std::uint8_t> data) {
  return data.size() >= 6 && std::memcmp(data.data(), "GIF8", 4) == 0 &&
         (data[4] == '7' || data[4] == '9') && data[5] == 'a';
}

// The read cursor that giflib reaches through UserData; pos never passes data.size().
struct MemoryInput {
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int count) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  // A negative count is treated as zero, and reads stop at the end of data, so a short file
  // returns fewer bytes than asked.
  const std::size_t n =
      std::min<std::size_t>(std::size_t(std::max(count, 0)), in->data.size() - in->pos);
  std::memcpy(out, in->data.data() + in->pos, n);
  in->pos += n;
  return int(n);
}

// Appends to the caller's vector. writeGif remembers the size before writing and truncates back to
// it on failure.
int writeToVector(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

QString gifError(const char* what, int code) {
  const char* text = GifErrorString(code);
  // When giflib has no text for the code, the message is just "GIF: " followed by what.
  return QStringLiteral("GIF: %1%2%3")
      .arg(QString::fromLatin1(what), text ? QStringLiteral(": ") : QString(),
           text ? QString::fromLatin1(text) : QString());
}

// The screen being composed, top-down RGB.
struct Screen {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<std::uint8_t, 3> background{};

  // Paints the background colour over a rectangle clipped to the screen, so a frame that hangs
  // over an edge only touches the visible part.
  void fillRect(int left, int top, int w, int h) {
    for (int y = std::max(0, top); y < std::min(height, top + h); ++y)
      for (int x = std::max(0, left); x < std::min(width, left + w); ++x)
        std::memcpy(&rgb[(std::size_t(y) * width + x) * 3], background.data(), 3);
  }
};

// Copies the RGB screen into a new BGR plane, so each frame is a snapshot that later composing
// leaves unchanged.
std::optional<PlaneBuffer> screenToPlane(const Screen& s) {
  std::optional<PlaneBuffer> plane = allocateImage(s.width, s.height);
  if (!plane) return std::nullopt;
  for (int y = 0; y < s.height; ++y)
    rgbToBgr(&s.rgb[std::size_t(y) * s.width * 3], plane->view().row(y), s.width);
  return plane;
}

// Reads frames until `limit` frames are composed or the file ends. The
// first frame's parameters tell the version and interlacing.
FramesResult readFrames(std::span<const std::uint8_t> data, int limit) {
  FramesResult result;
  if (!sniff(data)) {
    result.error = QStringLiteral("not a GIF file");
    return result;
  }
  // input must outlive gif, because readFromMemory reads it through UserData until DGifCloseFile.
  MemoryInput input{data, 0};
  int code = 0;
  GifFileType* gif = DGifOpen(&input, readFromMemory, &code);
  if (!gif) {
    result.error = gifError("cannot open", code);
    return result;
  }
  Screen screen;
  screen.width = gif->SWidth;
  screen.height = gif->SHeight;
  FormatParameters params;
  // sniff has already checked bytes 4 and 5, so anything other than '7' at byte 4 means GIF89a.
  params.gifVersion = data[4] == '7' ? QStringLiteral("GIF87a") : QStringLiteral("GIF89a");
  params.bitsPerPixel = 8;
  // Holds the pending graphic control values. They apply to the next image only and are reset
  // after each one.
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::vector<std::uint8_t> line;
  std::vector<std::uint8_t> previous;
  // Grows by one full screen of RGB per frame, whatever the frame's own rectangle. A 100 x 100
  // screen costs 30000 bytes per frame against kMaxFrameBytes.
  std::int64_t budgetUsed = 0;
  bool done = false;

  // Records the error and stops the loop; any frames collected so far are dropped at the end.
  auto fail = [&](const QString& why) {
    result.error = why;
    done = true;
  };

  if (!sizeAllowed(screen.width, screen.height)) {
    fail(QStringLiteral("GIF: screen size %1 x %2 refused").arg(screen.width).arg(screen.height));
  } else {
    try {
      screen.rgb.resize(std::size_t(screen.width) * screen.height * 3);
    } catch (const std::bad_alloc&) {
      fail(QStringLiteral("GIF: out of memory"));
    }
    // The background index counts only when a global palette exists and the index lies inside it;
    // otherwise the screen starts black.
    if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
      const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
      screen.background = {c.Red, c.Green, c.Blue};
    }
    // Skipped after a failed allocation, since fillRect would then index an empty buffer.
    if (!done) screen.fillRect(0, 0, screen.width, screen.height);
  }

  while (!done) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
      fail(gifError("cannot read a block", gif->Error));
      break;
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int function = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &function, &ext) == GIF_ERROR) {
        fail(gifError("bad extension", gif->Error));
        break;
      }
      // The block is taken only when its first sub-block holds the standard 4 bytes. A later
      // graphic control block before the same image overwrites an earlier one.
      if (function == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
        DGifExtensionToGCB(ext[0], ext + 1, &gcb);
      // Reads and discards the remaining sub-blocks until giflib returns a null block.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          fail(gifError("bad extension", gif->Error));
          break;
        }
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      fail(gifError("bad image descriptor", gif->Error));
      break;
    }
    const GifImageDesc& desc = gif->Image;
    // A local palette takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || desc.Width <= 0 || desc.Height <= 0) {
      fail(QStringLiteral("GIF: frame without palette or size"));
      break;
    }
    // gifInterlaced and gifTransparent describe the first frame only, and the same params are
    // copied into every frame.
    if (result.frames.empty()) params.gifInterlaced = desc.Interlace;
    budgetUsed += std::int64_t(screen.width) * screen.height * 3;
    if (budgetUsed > kMaxFrameBytes) {
      fail(QStringLiteral("GIF: the frames exceed the frame budget"));
      break;
    }
    // Takes a snapshot before drawing, so the restore after this frame brings back the screen as
    // it was before it.
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = screen.rgb;
    if (gcb.TransparentColor != NO_TRANSPARENT_COLOR && result.frames.empty())
      params.gifTransparent = true;

    line.resize(std::size_t(desc.Width));
    // Interlaced rows arrive in four passes. For a 5-row image the order is row 0, then 4, then 2,
    // then 1 and 3.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    bool rowsOk = true;
    for (int pass = 0; rowsOk && pass < passes; ++pass) {
      const int first = desc.Interlace ? kStart[pass] : 0;
      const int step = desc.Interlace ? kStep[pass] : 1;
      for (int row = first; row < desc.Height; row += step) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
          rowsOk = false;
          break;
        }
        const int y = desc.Top + row;
        // Rows and columns that fall outside the screen are still read from the stream, which
        // keeps the decoder in step, but they are not drawn.
        if (y < 0 || y >= screen.height) continue;
        std::uint8_t* out = &screen.rgb[std::size_t(y) * screen.width * 3];
        for (int i = 0; i < desc.Width; ++i) {
          const int x = desc.Left + i;
          if (x < 0 || x >= screen.width) continue;
          const int index = line[std::size_t(i)];
          // Transparent pixels and indexes past the palette leave whatever the screen already
          // shows there.
          if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
          const GifColorType& c = map->Colors[index];
          out[x * 3] = c.Red;
          out[x * 3 + 1] = c.Green;
          out[x * 3 + 2] = c.Blue;
        }
      }
    }
    if (!rowsOk) {
      fail(gifError("image data broken", gif->Error));
      break;
    }
    std::optional<PlaneBuffer> plane = screenToPlane(screen);
    if (!plane) {
      fail(QStringLiteral("GIF: out of memory"));
      break;
    }
    // GIF delays count hundredths of a second, so a delay of 7 becomes 70 ms.
    result.frames.push_back(DecodedImage{std::move(*plane), params, gcb.DelayTime * 10});
    // Stops right after the limit, before disposal, so decode's limit of 1 reads only the first
    // image's data.
    if (int(result.frames.size()) >= limit) break;

    // Disposal prepares the screen for the next frame. Background fills the frame's rectangle;
    // previous restores the snapshot. The size check skips the restore when no snapshot of this
    // screen was taken.
    if (gcb.DisposalMode == DISPOSE_BACKGROUND)
      screen.fillRect(desc.Left, desc.Top, desc.Width, desc.Height);
    else if (gcb.DisposalMode == DISPOSE_PREVIOUS && previous.size() == screen.rgb.size())
      screen.rgb.swap(previous);
    gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
  DGifCloseFile(gif, &code);
  // An empty frame list with no error means the stream held no image.
  if (result.error.isEmpty() && result.frames.empty())
    result.error = QStringLiteral("GIF: no image");
  if (!result.error.isEmpty()) result.frames.clear();
  // Every kept frame records the total number of frames read.
  for (DecodedImage& f : result.frames) f.params.frameCount = int(result.frames.size());
  return result;
}

DecodeResult decode(std::span<const std::uint8_t> data) {
  FramesResult frames = readFrames(data, 1);
  if (frames.frames.empty()) return {std::nullopt, frames.error};
  DecodedImage first = std::move(frames.frames.front());
  // The count comes from walking the block structure without decoding, and falls back to 1 when
  // that walk finds no image.
  first.params.frameCount = gifFrameCount(data).value_or(1);
  return {std::move(first), {}};
}

// A palette for one frame: the exact colours when there are at most 256,
// otherwise giflib's median cut. `indexes` gets one byte per pixel, top-down.
struct Palette {
  std::vector<GifColorType> colors;
  std::vector<GifByteType> indexes;
};

// Assigns indexes in order of first appearance and gives up on the 257th distinct colour. Runs of
// one colour skip the hash lookup. last starts as ~0u, which no 24-bit key equals, so the first
// pixel of each row is always looked up.
bool exactPalette(const PlaneView& image, Palette& p) {
  std::unordered_map<std::uint32_t, GifByteType> seen;
  seen.reserve(512);
  p.indexes.resize(std::size_t(image.width) * image.height);
  std::size_t k = 0;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* px = image.row(y);
    std::uint32_t last = ~0u;
    GifByteType lastIndex = 0;
    for (int x = 0; x < image.width; ++x, px += 3) {
      // Packs R, G and B from the BGR pixel into one integer.
      const std::uint32_t key = std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
      if (key != last) {
        auto it = seen.find(key);
        if (it == seen.end()) {
          if (seen.size() == 256) return false;
          it = seen.emplace(key, GifByteType(seen.size())).first;
          p.colors.push_back(GifColorType{px[2], px[1], px[0]});
        }
        last = key;
        lastIndex = it->second;
      }
      p.indexes[k++] = lastIndex;
    }
  }
  return true;
}

// Splits the pixels into separate R, G and B planes for giflib's median cut. The cut fills up to
// 256 colours and sets size to the number it used.
bool quantizedPalette(const PlaneView& image, Palette& p) {
  const std::size_t n = std::size_t(image.width) * image.height;
  std::vector<GifByteType> r(n), g(n), b(n);
  std::size_t k = 0;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width; ++x, px += 3, ++k) {
      b[k] = px[0];
      g[k] = px[1];
      r[k] = px[2];
    }
  }
  int size = 256;
  p.colors.assign(256, GifColorType{0, 0, 0});
  p.indexes.resize(n);
  if (GifQuantizeBuffer(unsigned(image.width), unsigned(image.height), &size, r.data(), g.data(),
                        b.data(), p.indexes.data(), p.colors.data()) == GIF_ERROR)
    return false;
  // Clamped to 1..256, so the colour list is never empty and never larger than the buffer handed
  // over.
  p.colors.resize(std::size_t(std::clamp(size, 1, 256)));
  return true;
}

bool makePalette(const PlaneView& image, Palette& p) {
  try {
    if (exactPalette(image, p)) return true;
    // The exact attempt may have filled part of both lists, so they are cleared before quantizing.
    p = Palette{};
    return quantizedPalette(image, p);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The palette index of the top-left pixel's colour: the transparent one.
int transparentIndex(const Palette& p) {
  return p.indexes.empty() ? NO_TRANSPARENT_COLOR : p.indexes.front();
}

bool putFrame(GifFileType* gif, const FrameRef& frame, const FormatParameters& params,
              bool animated, bool gif89) {
  Palette palette;
  if (!makePalette(frame.image, palette)) return false;
  // GIF palettes have a power-of-two size of at least 2: 3 colours become 4 and 1 becomes 2, with
  // the added entries black.
  int mapSize = 2;
  while (mapSize < int(palette.colors.size())) mapSize *= 2;
  palette.colors.resize(std::size_t(mapSize), GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(mapSize, palette.colors.data());
  if (!map) return false;
  bool ok = true;
  // A graphic control block is written only in GIF89a, and only when there is a delay or a
  // transparent colour to carry.
  if (gif89 && (animated || params.gifTransparent)) {
    GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, 0, NO_TRANSPARENT_COLOR};
    // Milliseconds round to the nearest hundredth: 104 ms gives 10 and 105 gives 11. The result is
    // clamped to the 16-bit field.
    if (animated) gcb.DelayTime = std::clamp((frame.delayMs + 5) / 10, 0, 65535);
    if (params.gifTransparent) gcb.TransparentColor = transparentIndex(palette);
    GifByteType ext[4];
    const std::size_t len = EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) != GIF_ERROR;
  }
  const int w = frame.image.width;
  const int h = frame.image.height;
  // Each frame is placed at 0,0 over the whole screen with its own local palette, since the screen
  // descriptor carries none.
  ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, params.gifInterlaced, map) != GIF_ERROR;
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  const int passes = params.gifInterlaced ? 4 : 1;
  for (int pass = 0; ok && pass < passes; ++pass) {
    const int first = params.gifInterlaced ? kStart[pass] : 0;
    const int step = params.gifInterlaced ? kStep[pass] : 1;
    // Rows go out in the same pass order the reader expects, with indexes taken from the top-down
    // buffer.
    for (int y = first; ok && y < h; y += step)
      ok = EGifPutLine(gif, &palette.indexes[std::size_t(y) * w], w) != GIF_ERROR;
  }
  GifFreeMapObject(map);
  return ok;
}

bool writeGif(std::span<const FrameRef> frames, const FormatParameters& params,
              std::vector<std::uint8_t>& out, QString& error) {
  if (frames.empty()) {
    error = QStringLiteral("GIF: nothing to write");
    return false;
  }
  const int width = frames.front().image.width;
  const int height = frames.front().image.height;
  for (const FrameRef& f : frames) {
    // Every frame must match the first one's size, have three channels and fit GIF's 16-bit
    // dimensions.
    if (!f.image.valid() || f.image.channels != 3 || f.image.width != width ||
        f.image.height != height || width > 65535 || height > 65535) {
      error = QStringLiteral("GIF: frames must share one size up to 65535 pixels");
      return false;
    }
  }
  const bool animated = frames.size() > 1;
  // Delays, looping and transparency exist only in GIF89a.
  const bool gif89 = animated || params.gifTransparent ||
                     params.gifVersion.compare(QLatin1String("GIF87a"), Qt::CaseInsensitive) != 0;
  // out may already hold other bytes, so this marks where this file starts; a failure truncates
  // back to it.
  const std::size_t start = out.size();
  int code = 0;
  GifFileType* gif = EGifOpen(&out, writeToVector, &code);
  if (!gif) {
    error = gifError("cannot start the file", code);
    return false;
  }
  EGifSetGifVersion(gif, gif89);
  // Uses colour resolution 8, background index 0 and no global palette; each frame brings its own.
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_ERROR;
  if (ok && animated) {
    static const GifByteType kLoop[] = {1, 0, 0};  // play forever
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_ERROR &&
         EGifPutExtensionBlock(gif, 3, kLoop) != GIF_ERROR &&
         EGifPutExtensionTrailer(gif) != GIF_ERROR;
  }
  for (const FrameRef& f : frames) {
    if (!ok) break;
    ok = putFrame(gif, f, params, animated, gif89);
  }
  // The error code is read before EGifCloseFile, which releases gif. If no code was set, the
  // close's code is reported instead.
  const int lastError = gif->Error;
  if (EGifCloseFile(gif, &code) == GIF_ERROR) ok = false;
  if (!ok) {
    out.resize(start);
    error = gifError("write failed", lastError ? lastError : code);
  }
  return ok;
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  const FrameRef frame{image, 0};
  // A single frame is written as a still image, with no loop block and with a graphic control
  // block only for transparency.
  return writeGif({&frame, 1}, params, out, error);
}

// Walks the block structure without decoding any picture.
bool skipSubBlocks(ByteReader& r) {
  // Sub-blocks are length-prefixed and end with a zero length; returns false when the data ends
  // first.
  for (;;) {
    std::uint8_t len = 0;
    if (!r.u8(len)) return false;
    if (len == 0) return true;
    if (!r.skip(len)) return false;
  }
}

}  // namespace

const Codec& gifCodec() {
  static const Codec codec{ImageFormat::Gif, "GIF", sniff, decode, encode};
  return codec;
}

std::optional<std::vector<FrameInfo>> gifFrameInfos(std::span<const std::uint8_t> data) {
  if (!sniff(data)) return std::nullopt;
  ByteReader r(data);
  std::uint8_t flags = 0;
  // Byte 10 is the packed flags byte of the logical screen descriptor, after the six-byte
  // signature and the two 16-bit sizes. The two skipped bytes are the background index and the
  // aspect ratio.
  if (!r.seek(10) || !r.u8(flags) || !r.skip(2)) return std::nullopt;
  // A palette holds 3 << (n + 1) bytes, so n = 7 gives 768 bytes, which is 256 colours.
  if (flags & 0x80 && !r.skip(3u << ((flags & 7) + 1))) return std::nullopt;
  std::vector<FrameInfo> frames;
  // A graphic control block applies to the next picture only; the decoder
  // takes it only when its first sub-block has the standard 4 bytes.
  int delayMs = 0;
  for (;;) {
    std::uint8_t kind = 0;
    if (!r.u8(kind)) break;  // a missing trailer still counts what was found
    if (kind == 0x3B) break;
    if (kind == 0x21) {
      std::uint8_t label = 0, length = 0;
      if (!r.u8(label) || !r.u8(length)) break;
      std::uint8_t block[255];
      if (!r.read(block, length)) break;
      // The delay is the little-endian 16-bit value at bytes 1 and 2 of the block, in hundredths
      // of a second; 50 becomes 500 ms.
      if (label == GRAPHICS_EXT_FUNC_CODE && length == 4) delayMs = (block[1] | block[2] << 8) * 10;
      // A first length of zero was already the terminator, so nothing remains to skip.
      if (length != 0 && !skipSubBlocks(r)) break;
    } else if (kind == 0x2C) {
      std::uint8_t desc[9];
      if (!r.read(desc, 9)) break;
      // Descriptor byte 8 carries the local palette flag and size, sized by the same formula as
      // the global palette. The skipped byte is the LZW code size that comes before the data
      // sub-blocks.
      if (desc[8] & 0x80 && !r.skip(3u << ((desc[8] & 7) + 1))) break;
      if (!r.skip(1) || !skipSubBlocks(r)) break;
      // Width and height come from descriptor bytes 4 to 7, little-endian. The pending delay is
      // used once, then cleared.
      frames.push_back({desc[4] | desc[5] << 8, desc[6] | desc[7] << 8, delayMs});
      delayMs = 0;
    } else {
      // Any other introducer ends the walk, keeping the frames already found.
      break;
    }
  }
  // Finding no frame yields no result rather than an empty list.
  if (frames.empty()) return std::nullopt;
  return frames;
}

std::optional<int> gifFrameCount(std::span<const std::uint8_t> data) {
  const std::optional<std::vector<FrameInfo>> frames = gifFrameInfos(data);
  return frames ? std::optional<int>(int(frames->size())) : std::nullopt;
}

FramesResult readGifFrames(std::span<const std::uint8_t> data) {
  return readFrames(data, std::numeric_limits<int>::max());
}

bool writeGifFrames(std::span<const FrameRef> frames, const FormatParameters& params,
                    std::vector<std::uint8_t>& out, QString& error) {
  return writeGif(frames, params, out, error);
}

}  // namespace q24::imagefiles
