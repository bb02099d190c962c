/*
 * Lists SANE devices and scans one picture into a 24-bit plane whose bytes run blue, green, red.
 * Each public call opens its own SaneSession, which pairs sane_init with sane_exit and closes any
 * opened handle in its destructor, so every early return in scan also releases the device. scan
 * opens the named or first device, then for each frame calls sane_start and sane_get_parameters,
 * checks the parameters, and buffers sane_read output up to a size limit. Once the frames are in,
 * sample turns each 1-, 8- or 16-bit sample into 8 bits, and the pixel loop takes the channels
 * from one RGB frame, three separate colour frames or one grey frame.
 */
#include "core/pages/scanner/Scanner.h"

#include <sane/sane.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/pages/imagefiles/Codec.h"

namespace q24::scanner {
namespace {

// SANE is initialised for each use and left again, so no backend stays
// loaded (or holds a device) between commands.
class SaneSession {
 public:
  // ok_ records whether sane_init succeeded; the destructor calls sane_exit only in that case.
  SaneSession() { ok_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
  ~SaneSession() {
    if (handle_) sane_close(handle_);
    if (ok_) sane_exit();
  }
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;

  bool ok() const { return ok_; }
  // A reference, so sane_open can write the handle straight into the session and the destructor
  // closes whatever it holds.
  SANE_Handle& handle() { return handle_; }

 private:
  bool ok_ = false;
  SANE_Handle handle_ = nullptr;
};

std::vector<Device> devicesOf(const SaneSession& session) {
  std::vector<Device> out;
  if (!session.ok()) return out;
  const SANE_Device** list = nullptr;
  // SANE_TRUE asks for local devices only; on any failure the list is simply empty.
  if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return out;
  // The device list ends with a null pointer.
  for (int i = 0; list[i]; ++i) {
    const SANE_Device& d = *list[i];
    out.push_back({QString::fromLocal8Bit(d.name),
                   QStringLiteral("%1 %2 (%3)")
                       .arg(QString::fromLocal8Bit(d.vendor), QString::fromLocal8Bit(d.model),
                            QString::fromLocal8Bit(d.type))});
  }
  return out;
}

ScanResult failed(int code, const QString& error) {
  ScanResult r;
  r.code = code;
  r.error = error;
  return r;
}

int codeFor(SANE_Status status) {
  // Only a cancellation maps to kScanCancelled; every other failing status counts as kScanFailed.
  return status == SANE_STATUS_CANCELLED ? kScanCancelled : kScanFailed;
}

// One frame's bytes as the backend delivered them.
struct FrameData {
  SANE_Parameters params{};
  std::vector<std::uint8_t> bytes;
};

// A sample of row y, pixel x, channel c (0 for grey) as 8 bits.
std::uint8_t sample(const FrameData& f, int x, int y, int channel, int channels) {
  // Rows lie bytes_per_line apart, which may be more than their samples need.
  const std::uint8_t* row = f.bytes.data() + std::size_t(y) * std::size_t(f.params.bytes_per_line);
  // index counts samples along the row, so in an RGB frame pixel 2, channel 1 is sample 7.
  const int index = x * channels + channel;
  switch (f.params.depth) {
    case 1:  // 1 is black
      // A set bit reads as 0 and a clear bit as 255; sample 10 is bit 0x20 of byte 1.
      return (row[index >> 3] & (0x80 >> (index & 7))) ? 0 : 255;
    case 16: {
      std::uint16_t v;
      std::memcpy(&v, row + index * 2, 2);  // native byte order
      // Only the high byte is kept, so 0x1234 becomes 0x12.
      return std::uint8_t(v >> 8);
    }
    default:
      return row[index];
  }
}

}  // namespace

std::vector<Device> listDevices() {
  SaneSession session;
  return devicesOf(session);
}

ScanResult scan(const QString& device, const std::function<bool()>& cancelRequested) {
  SaneSession session;
  if (!session.ok())
    return failed(kScanFailed, QStringLiteral("the scanner library did not start"));
  QString name = device;
  if (name.isEmpty()) {
    const std::vector<Device> devices = devicesOf(session);
    if (devices.empty()) return failed(kScanFailed, QStringLiteral("no scanner"));
    name = devices.front().name;
  }
  const QByteArray deviceName = name.toLocal8Bit();
  if (SANE_Status s = sane_open(deviceName.constData(), &session.handle()); s != SANE_STATUS_GOOD) {
    // The handle is reset after a failed open so the session does not close it.
    session.handle() = nullptr;
    return failed(codeFor(s), QString::fromLocal8Bit(sane_strstatus(s)));
  }
  SANE_Handle h = session.handle();

  // Grey and colour scanners send one frame, three-pass ones a frame per colour.
  FrameData frames[3];
  int frameCount = 0;
  for (;;) {
    if (SANE_Status s = sane_start(h); s != SANE_STATUS_GOOD)
      return failed(codeFor(s), QString::fromLocal8Bit(sane_strstatus(s)));
    FrameData f;
    if (SANE_Status s = sane_get_parameters(h, &f.params); s != SANE_STATUS_GOOD) {
      sane_cancel(h);
      return failed(kScanFailed, QString::fromLocal8Bit(sane_strstatus(s)));
    }
    const int width = f.params.pixels_per_line;
    // These checks refuse frames that sample cannot read: other depths, empty lines or widths
    // above kMaxSide.
    if (f.params.bytes_per_line <= 0 || width <= 0 || width > imagefiles::kMaxSide ||
        (f.params.depth != 1 && f.params.depth != 8 && f.params.depth != 16)) {
      sane_cancel(h);
      return failed(kScanEmpty, QStringLiteral("the scanner sent no usable picture"));
    }
    const std::int64_t samples = std::int64_t(width) * (f.params.format == SANE_FRAME_RGB ? 3 : 1);
    const std::int64_t needed =
        f.params.depth == 1 ? (samples + 7) / 8 : samples * (f.params.depth / 8);
    // Ensures sample never reads past the end of a row.
    if (needed > f.params.bytes_per_line) {
      sane_cancel(h);
      return failed(kScanFailed, QStringLiteral("the scanner's lines are too short"));
    }
    // A frame may hold at most kMaxSide rows.
    const std::size_t limit = std::size_t(f.params.bytes_per_line) * imagefiles::kMaxSide;
    std::uint8_t buffer[32768];
    for (;;) {
      // Cancellation is polled before every read.
      if (cancelRequested && cancelRequested()) {
        sane_cancel(h);
        return failed(kScanCancelled, QStringLiteral("cancelled"));
      }
      SANE_Int got = 0;
      const SANE_Status s = sane_read(h, buffer, SANE_Int(sizeof buffer), &got);
      if (s == SANE_STATUS_EOF) break;
      if (s != SANE_STATUS_GOOD) {
        sane_cancel(h);
        return failed(codeFor(s), QString::fromLocal8Bit(sane_strstatus(s)));
      }
      // Checked before inserting, so a frame's bytes never exceed the limit.
      if (f.bytes.size() + std::size_t(got) > limit) {
        sane_cancel(h);
        return failed(kScanFailed, QStringLiteral("the picture is too large"));
      }
      try {
        f.bytes.insert(f.bytes.end(), buffer, buffer + got);
      } catch (const std::bad_alloc&) {
        sane_cancel(h);
        return failed(kScanFailed, QStringLiteral("out of memory"));
      }
    }
    const bool last = f.params.last_frame;
    // A fourth frame would be dropped, and the loop stops after three even without last_frame.
    if (frameCount < 3) frames[frameCount++] = std::move(f);
    if (last || frameCount == 3) break;
  }
  sane_cancel(h);

  const FrameData& first = frames[0];
  const int width = first.params.pixels_per_line;
  // Only whole rows count: 1000 bytes at 300 per line give 3 rows; with three frames the shortest
  // decides.
  int height = int(first.bytes.size() / std::size_t(first.params.bytes_per_line));
  for (int i = 1; i < frameCount; ++i)
    height = std::min(height,
                      int(frames[i].bytes.size() / std::size_t(frames[i].params.bytes_per_line)));
  if (!imagefiles::sizeAllowed(width, height))
    return failed(kScanEmpty, QStringLiteral("the scanner sent an empty picture"));
  ScanResult result;
  try {
    result.image = PlaneBuffer(width, height, 3);
  } catch (const std::bad_alloc&) {
    return failed(kScanFailed, QStringLiteral("out of memory"));
  }
  const PlaneView v = result.image.view();
  auto channelFrame = [&](SANE_Frame kind) -> const FrameData* {
    for (int i = 0; i < frameCount; ++i)
      if (frames[i].params.format == kind) return &frames[i];
    return nullptr;
  };
  const FrameData* red = channelFrame(SANE_FRAME_RED);
  const FrameData* green = channelFrame(SANE_FRAME_GREEN);
  const FrameData* blue = channelFrame(SANE_FRAME_BLUE);
  // Only a full set of colour frames is merged; otherwise frame 0 is read alone, as RGB or, for
  // any other format, as grey.
  const bool threePass = red && green && blue;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* px = v.row(y);
    for (int x = 0; x < width; ++x, px += 3) {
      if (threePass) {
        px[0] = sample(*blue, x, y, 0, 1);
        px[1] = sample(*green, x, y, 0, 1);
        px[2] = sample(*red, x, y, 0, 1);
      } else if (first.params.format == SANE_FRAME_RGB) {
        // An RGB frame holds red first while the plane holds blue first, so the channels are
        // swapped.
        px[0] = sample(first, x, y, 2, 3);
        px[1] = sample(first, x, y, 1, 3);
        px[2] = sample(first, x, y, 0, 3);
      } else {
        px[0] = px[1] = px[2] = sample(first, x, y, 0, 1);
      }
    }
  }
  return result;
}

}  // namespace q24::scanner
