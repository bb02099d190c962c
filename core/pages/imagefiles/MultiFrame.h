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

bool isMultiFrameFormat(ImageFormat format);
// The number of frames from the file's structure alone (no picture is
// decoded); nothing when the structure is unreadable.
std::optional<int> frameCount(ImageFormat format, std::span<const std::uint8_t> data);
FramesResult readFrames(ImageFormat format, std::span<const std::uint8_t> data);
// Appends the file's bytes to `out`. GIF, TIFF and AVI; AVI frames are MJPEG
// unless `params.aviUncompressed`.
bool writeFrames(ImageFormat format, std::span<const FrameRef> frames,
                 const FormatParameters& params, std::vector<std::uint8_t>& out, QString& error);

// True when `count` frames of width x height fit the frame budget.
bool framesAllowed(std::int64_t count, std::int64_t width, std::int64_t height);

// The same for files on disk; the budget and all rules as above.
FramesResult readFramesFromFile(const QString& path);
bool writeFramesToFile(const QString& path, std::span<const FrameRef> frames,
                       const FormatParameters& params, QString& error);

}  // namespace q24::imagefiles
