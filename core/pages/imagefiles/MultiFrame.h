#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

// Files that hold several pictures: animated GIF, multi-page TIFF and AVI.
// Every frame is decoded to the page planes' layout and keeps its display
// time; files whose frames would need more than kMaxFrameBytes are refused.
inline constexpr std::int64_t kMaxFrameBytes = std::int64_t(1) << 31;
// TIFF pages carry no display time; they get the sequence's default.
inline constexpr int kDefaultFrameDelayMs = 100;

struct FramesResult {
  std::vector<DecodedImage> frames;
  QString error;  // empty on success
};

// One picture to write: a view over 3-channel planes and its display time.
struct FrameRef {
  PlaneView image;
  int delayMs = kDefaultFrameDelayMs;
};

// A frame as the file's structure describes it, before any decoding.
struct FrameInfo {
  int width = 0;
  int height = 0;
  int delayMs = kDefaultFrameDelayMs;
};

bool isMultiFrameFormat(ImageFormat format);
// The number of frames from the file's structure alone (no picture is
// decoded); nothing when the structure is unreadable.
std::optional<int> frameCount(ImageFormat format, std::span<const std::uint8_t> data);
// Each frame's size and display time from the structure alone, for GIF, TIFF
// and AVI (nothing for other formats, or when the structure cannot tell).
// GIF: the image descriptor's size (a frame may cover part of the screen the
// decoder composes it on) and the delay of the graphic control block before
// it; TIFF: each directory's size, kDefaultFrameDelayMs; AVI: the stream's
// frame size and period. When there is an answer, its length is frameCount's.
std::optional<std::vector<FrameInfo>> frameInfos(ImageFormat format,
                                                 std::span<const std::uint8_t> data);
FramesResult readFrames(ImageFormat format, std::span<const std::uint8_t> data);
// Appends the file's bytes to `out`. GIF, TIFF and AVI; AVI frames are MJPEG
// unless `params.aviUncompressed`.
bool writeFrames(ImageFormat format, std::span<const FrameRef> frames,
                 const FormatParameters& params, std::vector<std::uint8_t>& out, QString& error);

// True when `count` frames of width x height fit the frame budget.
bool framesAllowed(std::int64_t count, std::int64_t width, std::int64_t height);

// `picture` placed top-left on a `width` x `height` picture filled with
// (blue, green, red), cut where it is larger: how frames of another size
// join a sequence.
PlaneBuffer fittedFrame(const PlaneView& picture, int width, int height, std::uint8_t blue,
                        std::uint8_t green, std::uint8_t red);

// The same for files on disk; the budget and all rules as above.
FramesResult readFramesFromFile(const QString& path);
bool writeFramesToFile(const QString& path, std::span<const FrameRef> frames,
                       const FormatParameters& params, QString& error);

}  // namespace q24::imagefiles
