// AVI through FFmpeg, read from and written to memory. Any video codec the
// library knows is read; frames are written as MJPEG or as uncompressed
// 24-bit pictures. AVI has one frame rate: frames read get its period as
// their delay, and a file written takes the first frame's delay.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/pages/imagefiles/LibraryCodecs.h"
#include "core/pages/imagefiles/LibraryFrames.h"
#include "core/pages/imagefiles/PixelRows.h"

namespace q24::imagefiles {
namespace {

// This is the size in bytes of the buffer handed to each AVIOContext. FFmpeg moves file bytes
// through the callbacks below in pieces no larger than this.
constexpr int kIoBufferSize = 1 << 16;

// Only a RIFF container whose form type at byte 8 is "AVI " is accepted. Twelve bytes is the least
// that holds both tags, so shorter data is refused before either compare runs.
bool sniff(std::span<const std::uint8_t> data) {
  return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
         std::memcmp(data.data() + 8, "AVI ", 4) == 0;
}

// FFmpeg logging is turned off the first time a reader or writer starts. The function-local
// static's initialiser runs once even with concurrent callers, so the level is set once per
// process.
void quietLibrary() {
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

// This is the state the custom I/O callbacks share. When reading, `input` is the whole file and
// `output` is null. When writing, bytes go into `*output` after its first `start` bytes, so the
// AVI is appended to whatever the vector already holds. `pos` counts from that start in both
// modes.
struct MemoryIo {
  std::span<const std::uint8_t> input;
  std::vector<std::uint8_t>* output = nullptr;
  std::size_t start = 0;
  std::int64_t pos = 0;

  // When reading, this is the input's length. When writing, it is the number of bytes after
  // `start`, which grows as writePacket extends the vector.
  std::int64_t size() const {
    return output ? std::int64_t(output->size() - start) : std::int64_t(input.size());
  }
};

// This is the read callback. It copies at most `size` bytes from `pos` and advances. It returns
// AVERROR_EOF once `pos` reaches the end, which FFmpeg treats as end of stream. Example: with a
// 100-byte input, pos 90 and a 64-byte request, n is 10 and pos becomes 100.
int readPacket(void* opaque, std::uint8_t* buf, int size) {
  auto* io = static_cast<MemoryIo*>(opaque);
  const std::int64_t left = io->size() - io->pos;
  if (left <= 0) return AVERROR_EOF;
  const int n = int(std::min<std::int64_t>(size, left));
  std::memcpy(buf, io->input.data() + io->pos, std::size_t(n));
  io->pos += n;
  return n;
}

// FFmpeg 7 declares the buffer const; this one does not.
int writePacket(void* opaque, std::uint8_t* buf, int size) {
  // This is the write callback. The vector grows only when a write ends past its current end. A
  // write after a backward seek overwrites bytes in place.
  auto* io = static_cast<MemoryIo*>(opaque);
  const std::int64_t end = io->pos + size;
  // resize value-initialises any new bytes, so a seek past the end followed by a write leaves
  // zeros in the gap.
  if (end > io->size()) io->output->resize(io->start + std::size_t(end));
  std::memcpy(io->output->data() + io->start + io->pos, buf, std::size_t(size));
  io->pos = end;
  return size;
}

// This is the seek callback. AVSEEK_FORCE is a hint bit and is masked off, and AVSEEK_SIZE asks
// only for the length. A reader refuses targets before 0 or past the end with -1. A writer accepts
// any non-negative target, because writePacket grows the vector. Example: a 100-byte input with
// SEEK_END and offset -10 moves to 90.
std::int64_t seekIo(void* opaque, std::int64_t offset, int whence) {
  auto* io = static_cast<MemoryIo*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return io->size();
  std::int64_t target = offset;
  if (whence == SEEK_CUR) target += io->pos;
  if (whence == SEEK_END) target += io->size();
  if (target < 0 || (!io->output && target > io->size())) return -1;
  io->pos = target;
  return target;
}

// An FFmpeg code becomes "AVI: <what>: <text>". The buffer starts empty, so the text is a
// terminated string even if av_strerror writes nothing.
QString avError(const char* what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(code, text, sizeof text);
  return QStringLiteral("AVI: %1: %2").arg(QString::fromLatin1(what), QString::fromLatin1(text));
}

// An opened AVI over memory, closed with the object.
class AviReader {
 public:
  // Construction only stores the span and silences logging. Nothing is opened until open(), and
  // the destructor frees whatever open() managed to create.
  explicit AviReader(std::span<const std::uint8_t> data) : io_{data} { quietLibrary(); }
  // The input is closed first. Because of AVFMT_FLAG_CUSTOM_IO, the AVIOContext is left for the
  // code here to free. Its buffer is freed through avio_->buffer rather than the original pointer,
  // since FFmpeg may replace the buffer it was given.
  ~AviReader() {
    avformat_close_input(&format_);
    if (avio_) av_freep(&avio_->buffer);
    avio_context_free(&avio_);
  }
  AviReader(const AviReader&) = delete;
  AviReader& operator=(const AviReader&) = delete;

  // open() builds its parts in this order: the I/O buffer, the AVIOContext over it with readPacket
  // and seekIo, the format context that reads through it, then the forced "avi" demuxer. Each
  // failure sets `error` and returns false, and the destructor frees what exists. The buffer is
  // freed here only when its context could not be made, because after that the context holds it.
  bool open(QString& error) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return fail(error, QStringLiteral("AVI: out of memory"));
    avio_ = avio_alloc_context(buffer, kIoBufferSize, 0, &io_, readPacket, nullptr, seekIo);
    if (!avio_) {
      av_free(buffer);
      return fail(error, QStringLiteral("AVI: out of memory"));
    }
    format_ = avformat_alloc_context();
    if (!format_) return fail(error, QStringLiteral("AVI: out of memory"));
    format_->pb = avio_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The URL is null because every byte arrives through pb. Forcing the demuxer skips format
    // probing.
    const int code = avformat_open_input(&format_, nullptr, av_find_input_format("avi"), nullptr);
    if (code < 0) {
      format_ = nullptr;  // freed by the failed open
      return fail(error, avError("cannot open", code));
    }
    // The best video stream is chosen, so a file with only audio fails here. Its index filters
    // packets in decodeFrames and countFrames and selects stream().
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) return fail(error, QStringLiteral("AVI: no video stream"));
    return true;
  }

  AVFormatContext* format() const { return format_; }
  // This is valid only after open() has succeeded, because format_ is null or stream_ is -1 before
  // that.
  AVStream* stream() const { return format_->streams[stream_]; }
  int streamIndex() const { return stream_; }

  // The stream's average frame rate is used, then its base rate, then kDefaultFrameDelayMs. It is
  // converted to a rounded millisecond period and clamped to 1..655350. Example: 30000/1001 fps
  // gives (1001000 + 15000) / 30000 = 33 ms.
  int delayMs() const {
    AVRational rate = stream()->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream()->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return kDefaultFrameDelayMs;
    const std::int64_t ms = (std::int64_t(rate.den) * 1000 + rate.num / 2) / rate.num;
    return int(std::clamp<std::int64_t>(ms, 1, 65535 * 10));
  }

 private:
  static bool fail(QString& error, const QString& why) {
    error = why;
    return false;
  }

  MemoryIo io_;
  AVIOContext* avio_ = nullptr;
  AVFormatContext* format_ = nullptr;
  int stream_ = -1;
};

// These are the decoder's parts, freed in reverse order of use. Each free function used here
// accepts null, so a partly built set is freed as well. The scaler and scratch rows persist from
// frame to frame.
struct DecoderParts {
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  std::vector<std::uint8_t> scratch;  // the scaler's output rows
  ~DecoderParts() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }
};

// Converts the decoded frame to a plane.
std::optional<PlaneBuffer> frameToPlane(DecoderParts& d, QString& error) {
  // Each decoded frame's own size is checked against sizeAllowed, apart from the check on the
  // stream's declared size.
  const AVFrame* f = d.frame;
  if (!sizeAllowed(f->width, f->height)) {
    error = QStringLiteral("AVI: frame size refused");
    return std::nullopt;
  }
  std::optional<PlaneBuffer> plane = allocateImage(f->width, f->height);
  if (!plane) {
    error = QStringLiteral("AVI: out of memory");
    return std::nullopt;
  }
  // sws_getCachedContext keeps the previous scaler when the frame's size and format match, and
  // rebuilds it otherwise. One context therefore serves a whole stream. Source and destination
  // sizes are equal, so only the pixel format changes, to BGR24.
  d.scaler =
      sws_getCachedContext(d.scaler, f->width, f->height, AVPixelFormat(f->format), f->width,
                           f->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
  if (!d.scaler) {
    error = QStringLiteral("AVI: unsupported pixel format");
    return std::nullopt;
  }
  // The scaler's vector code may write past a row's last pixel, so it writes
  // into padded rows of its own; the plane gets the pixels row by row (its
  // top row is its last stored row).
  const int rowBytes = f->width * 3;
  // Example: a width of 10 gives rowBytes 30 and stride FFALIGN(30, 64) + 64 = 128. Ten rows then
  // need 1280 + 64 scratch bytes.
  const int stride = FFALIGN(rowBytes, 64) + 64;
  d.scratch.resize(std::size_t(stride) * std::size_t(f->height) + 64);
  std::uint8_t* dst[4] = {d.scratch.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {stride, 0, 0, 0};
  sws_scale(d.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
  const PlaneView v = plane->view();
  for (int y = 0; y < f->height; ++y)
    std::memcpy(v.row(y), d.scratch.data() + std::size_t(y) * std::size_t(stride),
                std::size_t(rowBytes));
  return plane;
}

// Decodes up to `limit` frames. The steps are: sniff, open, check the declared size and frame
// budget, then start a one-thread decoder limited to pixelLimit(). Packets of the chosen stream
// are then sent, and every ready frame is converted. An error drops every frame, so the result
// holds either frames or an error.
FramesResult decodeFrames(std::span<const std::uint8_t> data, int limit) {
  FramesResult result;
  if (!sniff(data)) {
    result.error = QStringLiteral("not an AVI file");
    return result;
  }
  AviReader reader(data);
  if (!reader.open(result.error)) return result;
  const AVCodecParameters* par = reader.stream()->codecpar;
  if (!sizeAllowed(par->width, par->height)) {
    result.error = QStringLiteral("AVI: frame size refused");
    return result;
  }
  const std::int64_t declared = reader.stream()->nb_frames;
  // The declared count is checked against the budget only when more than one frame is wanted. A
  // count of 0 means the count is unknown. In that case the running byte total in drain still
  // bounds the frames.
  if (limit > 1 && declared > 0 && !framesAllowed(declared, par->width, par->height)) {
    result.error = QStringLiteral("AVI: the frames exceed the frame budget");
    return result;
  }
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) {
    result.error = QStringLiteral("AVI: no decoder for this video");
    return result;
  }
  DecoderParts d;
  d.codec = avcodec_alloc_context3(codec);
  d.frame = av_frame_alloc();
  d.packet = av_packet_alloc();
  if (!d.codec || !d.frame || !d.packet || avcodec_parameters_to_context(d.codec, par) < 0) {
    result.error = QStringLiteral("AVI: out of memory");
    return result;
  }
  d.codec->thread_count = 1;
  // max_pixels makes the decoder itself refuse frames larger than pixelLimit().
  d.codec->max_pixels = pixelLimit();
  if (const int code = avcodec_open2(d.codec, codec, nullptr); code < 0) {
    result.error = avError("cannot start the decoder", code);
    return result;
  }
  const int delay = reader.delayMs();
  std::int64_t bytes = 0;
  // Every frame gets the same parameters. writeAvi picks uncompressed output from aviUncompressed.
  // Bits per pixel fall back to 24 when the header gives no sample depth.
  FormatParameters params;
  params.aviUncompressed = par->codec_id == AV_CODEC_ID_RAWVIDEO;
  params.bitsPerPixel = par->bits_per_coded_sample > 0 ? par->bits_per_coded_sample : 24;

  // drain pulls every frame the decoder has ready. EAGAIN (the decoder wants more input) and EOF
  // (it has been flushed) both end the loop as success. It returns true as soon as `limit` frames
  // are held, leaving later frames undecoded.
  auto drain = [&]() -> bool {
    for (;;) {
      const int code = avcodec_receive_frame(d.codec, d.frame);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) {
        result.error = avError("cannot decode a frame", code);
        return false;
      }
      // Each frame's BGR size is added before it is converted, so the budget stops the work early.
      // Example: a 640 x 480 frame adds 921600 bytes.
      bytes += std::int64_t(d.frame->width) * d.frame->height * 3;
      if (bytes > kMaxFrameBytes) {
        result.error = QStringLiteral("AVI: the frames exceed the frame budget");
        return false;
      }
      std::optional<PlaneBuffer> plane = frameToPlane(d, result.error);
      // The frame is released before the result is checked, so the next receive starts from an
      // empty frame.
      av_frame_unref(d.frame);
      if (!plane) return false;
      result.frames.push_back(DecodedImage{std::move(*plane), params, delay});
      if (int(result.frames.size()) >= limit) return true;
    }
  };

  bool ok = true;
  // Packets are read until end of file, an error, or `limit` frames. Packets from other streams,
  // such as audio, are only released.
  while (ok && int(result.frames.size()) < limit) {
    const int code = av_read_frame(reader.format(), d.packet);
    if (code < 0) break;  // end of file
    if (d.packet->stream_index == reader.streamIndex()) {
      const int sent = avcodec_send_packet(d.codec, d.packet);
      // EAGAIN from a send is not treated as an error. drain then empties the decoder's waiting
      // output.
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        result.error = avError("cannot decode a frame", sent);
        ok = false;
      } else {
        ok = drain();
      }
    }
    av_packet_unref(d.packet);
  }
  // A null packet switches the decoder to flushing, so frames it still holds come out. This
  // happens only while fewer than `limit` frames are held.
  if (ok && int(result.frames.size()) < limit) {
    avcodec_send_packet(d.codec, nullptr);
    ok = drain();
  }
  if (ok && result.frames.empty()) result.error = QStringLiteral("AVI: no frame");
  // The error and the frames are kept apart: any error empties the list.
  if (!result.error.isEmpty()) result.frames.clear();
  // With limit 1, as in decode(), frameCount reports the declared count, or 1 when the count is
  // unknown, without decoding the rest. Otherwise it reports the frames actually decoded.
  const int count =
      limit == 1 ? int(std::max<std::int64_t>(1, declared)) : int(result.frames.size());
  for (DecodedImage& f : result.frames) f.params.frameCount = count;
  return result;
}

// Decodes only the first frame. Its frameCount still carries the declared total.
DecodeResult decode(std::span<const std::uint8_t> data) {
  FramesResult frames = decodeFrames(data, 1);
  if (frames.frames.empty()) return {std::nullopt, frames.error};
  return {std::move(frames.frames.front()), {}};
}

// MJPEG's quantiser scale 2 (best) .. 31 from the 1..100 quality.
int mjpegScale(int quality) {
  // The quality is clamped to 1..100, scaled by 29/100 with rounding, and taken from 31. Example:
  // quality 75 gives (2175 + 50) / 100 = 22, so the scale is 9. Quality 100 gives 2 and quality 1
  // gives 31.
  const int q = std::clamp(quality, 1, 100);
  return std::clamp(31 - (q * 29 + 50) / 100, 2, 31);
}

// These are the encoder's parts, freed in reverse order of creation. The output format context is
// freed with avformat_free_context. Because of AVFMT_FLAG_CUSTOM_IO, the AVIOContext and its
// buffer are freed separately.
struct EncoderParts {
  AVFormatContext* format = nullptr;
  AVIOContext* avio = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  ~EncoderParts() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) avformat_free_context(format);
    if (avio) av_freep(&avio->buffer);
    avio_context_free(&avio);
  }
};

// Every frame must be valid, have 3 channels, and match the first frame's size. The file is
// appended to `out` after its existing bytes. Any failure cuts `out` back to its old length, so no
// partial file remains. The order is: encoder lookup, output context over MemoryIo, codec setup,
// header, frames, flush, trailer.
bool writeAvi(std::span<const FrameRef> frames, const FormatParameters& params,
              std::vector<std::uint8_t>& out, QString& error) {
  quietLibrary();
  if (frames.empty()) {
    error = QStringLiteral("AVI: nothing to write");
    return false;
  }
  const int width = frames.front().image.width;
  const int height = frames.front().image.height;
  for (const FrameRef& f : frames) {
    if (!f.image.valid() || f.image.channels != 3 || f.image.width != width ||
        f.image.height != height) {
      error = QStringLiteral("AVI: frames must share one size");
      return false;
    }
  }
  const bool raw = params.aviUncompressed;
  // The file has one frame rate, taken from the first frame's delay. Later frames' delays are not
  // written.
  const int delay = frames.front().delayMs > 0 ? frames.front().delayMs : kDefaultFrameDelayMs;
  MemoryIo io;
  io.output = &out;
  io.start = out.size();
  EncoderParts e;
  auto fail = [&](const QString& why) {
    error = why;
    out.resize(io.start);
    return false;
  };
  const AVCodec* codec = avcodec_find_encoder(raw ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MJPEG);
  if (!codec) return fail(QStringLiteral("AVI: no encoder"));
  if (avformat_alloc_output_context2(&e.format, nullptr, "avi", nullptr) < 0 || !e.format)
    return fail(QStringLiteral("AVI: cannot start the file"));
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) return fail(QStringLiteral("AVI: out of memory"));
  e.avio = avio_alloc_context(buffer, kIoBufferSize, 1, &io, nullptr, writePacket, seekIo);
  if (!e.avio) {
    av_free(buffer);
    return fail(QStringLiteral("AVI: out of memory"));
  }
  e.format->pb = e.avio;
  e.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVStream* stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!stream || !e.codec || !e.frame || !e.packet)
    return fail(QStringLiteral("AVI: out of memory"));
  e.codec->width = width;
  e.codec->height = height;
  // The time base is one frame period, so each pts counts frames. Example: a 40 ms delay gives a
  // time base of 40/1000 and 25 fps.
  e.codec->time_base = AVRational{delay, 1000};
  e.codec->framerate = AVRational{1000, delay};
  // Raw frames keep the planes' BGR24 layout. MJPEG is fed full-range YUV 4:2:0.
  e.codec->pix_fmt = raw ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUVJ420P;
  if (!raw) {
    // QSCALE sets a fixed quantiser. global_quality is in lambda units, which is FF_QP2LAMBDA
    // times the scale. Each frame also carries this value.
    e.codec->flags |= AV_CODEC_FLAG_QSCALE;
    e.codec->global_quality = FF_QP2LAMBDA * mjpegScale(params.jpegQuality);
  }
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int code = avcodec_open2(e.codec, codec, nullptr); code < 0)
    return fail(avError("cannot start the encoder", code));
  // The opened encoder's parameters and timing are copied to the stream before the header is
  // written, because the header is built from the stream.
  avcodec_parameters_from_context(stream->codecpar, e.codec);
  stream->time_base = e.codec->time_base;
  stream->avg_frame_rate = e.codec->framerate;
  if (const int code = avformat_write_header(e.format, nullptr); code < 0)
    return fail(avError("cannot write the header", code));

  e.frame->format = e.codec->pix_fmt;
  e.frame->width = width;
  e.frame->height = height;
  // Planes are allocated for the codec's pixel format and size. An alignment of 0 lets FFmpeg
  // choose.
  if (av_frame_get_buffer(e.frame, 0) < 0) return fail(QStringLiteral("AVI: out of memory"));
  if (!raw) {
    e.scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUVJ420P,
                              SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!e.scaler) return fail(QStringLiteral("AVI: cannot convert the frames"));
  }

  auto flushPackets = [&]() -> bool {
    for (;;) {
      const int code = avcodec_receive_packet(e.codec, e.packet);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) return false;
      av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
      e.packet->stream_index = stream->index;
      if (av_interleaved_write_frame(e.format, e.packet) < 0) return false;
    }
  };

  // The scratch rows use the same padded stride as in decoding. The raw path never touches them,
  // so it gets an empty vector.
  const int scratchStride = FFALIGN(width * 3, 64) + 64;
  std::vector<std::uint8_t> scratch(raw ? 0
                                        : std::size_t(scratchStride) * std::size_t(height) + 64);
  std::int64_t pts = 0;
  for (const FrameRef& f : frames) {
    // The encoder may still hold a reference to the frame's buffers. av_frame_make_writable gives
    // the frame its own buffers before they are overwritten.
    if (av_frame_make_writable(e.frame) < 0) return fail(QStringLiteral("AVI: out of memory"));
    const PlaneView& v = f.image;
    if (raw) {
      for (int y = 0; y < height; ++y)
        std::memcpy(e.frame->data[0] + std::ptrdiff_t(y) * e.frame->linesize[0], v.row(y),
                    std::size_t(width) * 3);
    } else {
      // The scaler may read past a row's end: it reads padded rows.
      for (int y = 0; y < height; ++y)
        std::memcpy(scratch.data() + std::size_t(y) * std::size_t(scratchStride), v.row(y),
                    std::size_t(width) * 3);
      const std::uint8_t* src[4] = {scratch.data(), nullptr, nullptr, nullptr};
      const int srcStride[4] = {scratchStride, 0, 0, 0};
      sws_scale(e.scaler, src, srcStride, 0, height, e.frame->data, e.frame->linesize);
      e.frame->quality = e.codec->global_quality;
    }
    // The pts runs 0, 1, 2, … in the codec's time base. flushPackets rescales each packet to the
    // stream's time base.
    e.frame->pts = pts++;
    if (avcodec_send_frame(e.codec, e.frame) < 0 || !flushPackets())
      return fail(QStringLiteral("AVI: cannot encode a frame"));
  }
  // A null frame flushes the encoder so the packets it still holds are written.
  if (avcodec_send_frame(e.codec, nullptr) < 0 || !flushPackets())
    return fail(QStringLiteral("AVI: cannot encode a frame"));
  if (av_write_trailer(e.format) < 0) return fail(QStringLiteral("AVI: cannot finish the file"));
  // Bytes still in the AVIOContext buffer are pushed through writePacket into `out`.
  avio_flush(e.avio);
  return true;
}

bool encode(const PlaneView& image, const FormatParameters& params, std::vector<std::uint8_t>& out,
            QString& error) {
  // The result is a one-frame AVI with the default delay as its frame period.
  const FrameRef frame{image, kDefaultFrameDelayMs};
  return writeAvi({&frame, 1}, params, out, error);
}

// The declared frame count, else the video packets counted (nothing is
// decoded); nothing when there are none.
std::optional<int> countFrames(const AviReader& reader) {
  // Counting packets reads the reader to its end, so the reader is not used again afterwards.
  // Declared counts larger than int are clamped.
  const std::int64_t declared = reader.stream()->nb_frames;
  if (declared > 0) return int(std::min<std::int64_t>(declared, std::numeric_limits<int>::max()));
  AVPacket* packet = av_packet_alloc();
  int count = 0;
  while (packet && av_read_frame(reader.format(), packet) >= 0) {
    if (packet->stream_index == reader.streamIndex()) ++count;
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  return count > 0 ? std::optional<int>(count) : std::nullopt;
}

}  // namespace

// The codec record is built once on first use and shared after that.
const Codec& aviCodec() {
  static const Codec codec{ImageFormat::Avi, "AVI", sniff, decode, encode};
  return codec;
}

// Returns nothing when the data is not an AVI, cannot be opened, or has no frames.
std::optional<int> aviFrameCount(std::span<const std::uint8_t> data) {
  if (!sniff(data)) return std::nullopt;
  AviReader reader(data);
  QString error;
  if (!reader.open(error)) return std::nullopt;
  return countFrames(reader);
}

std::optional<std::vector<FrameInfo>> aviFrameInfos(std::span<const std::uint8_t> data) {
  if (!sniff(data)) return std::nullopt;
  AviReader reader(data);
  QString error;
  if (!reader.open(error)) return std::nullopt;
  const std::optional<int> count = countFrames(reader);
  // Every frame is a chunk of at least 8 bytes: a larger count is a damaged
  // header, which cannot tell the frames.
  if (!count || std::size_t(*count) > data.size() / 8) return std::nullopt;
  // Every FrameInfo shares the stream's size and its single frame period.
  const AVCodecParameters* par = reader.stream()->codecpar;
  return std::vector<FrameInfo>(std::size_t(*count),
                                FrameInfo{par->width, par->height, reader.delayMs()});
}

FramesResult readAviFrames(std::span<const std::uint8_t> data, int limit) {
  return decodeFrames(data, limit);
}

bool writeAviFrames(std::span<const FrameRef> frames, const FormatParameters& params,
                    std::vector<std::uint8_t>& out, QString& error) {
  return writeAvi(frames, params, out, error);
}

}  // namespace q24::imagefiles
