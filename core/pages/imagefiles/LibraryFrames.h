/*
 * Declares, for each of TIFF, GIF and AVI, four calls that work on a whole file held in memory.
 * They give a frame or page count, information for each frame, the decoded frames, and a writer
 * for a list of frames under the format settings. Counts and frame information come back as
 * optional values, and writers report failure through their bool and error.
 */
#pragma once

// The per-library halves of MultiFrame, one set per format file.
#include "core/pages/imagefiles/MultiFrame.h"

namespace q24::imagefiles {

std::optional<int> tiffPageCount(std::span<const std::uint8_t> data);
std::optional<std::vector<FrameInfo>> tiffPageInfos(std::span<const std::uint8_t> data);
FramesResult readTiffPages(std::span<const std::uint8_t> data);
bool writeTiffPages(std::span<const FrameRef> frames, const FormatParameters& params,
                    std::vector<std::uint8_t>& out, QString& error);

std::optional<int> gifFrameCount(std::span<const std::uint8_t> data);
std::optional<std::vector<FrameInfo>> gifFrameInfos(std::span<const std::uint8_t> data);
FramesResult readGifFrames(std::span<const std::uint8_t> data);
bool writeGifFrames(std::span<const FrameRef> frames, const FormatParameters& params,
                    std::vector<std::uint8_t>& out, QString& error);

std::optional<int> aviFrameCount(std::span<const std::uint8_t> data);
std::optional<std::vector<FrameInfo>> aviFrameInfos(std::span<const std::uint8_t> data);
// At most `limit` frames are decoded (1 for a single picture).
FramesResult readAviFrames(std::span<const std::uint8_t> data, int limit);
bool writeAviFrames(std::span<const FrameRef> frames, const FormatParameters& params,
                    std::vector<std::uint8_t>& out, QString& error);

}  // namespace q24::imagefiles
