#pragma once

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

// Formats read and written through their reference libraries.
const Codec& pngCodec();   // libpng
const Codec& jpegCodec();  // libjpeg-turbo
const Codec& tiffCodec();  // libtiff (first page; pages through MultiFrame)
const Codec& gifCodec();   // giflib (first frame; frames through MultiFrame)
const Codec& jp2Codec();   // OpenJPEG, JP2 file format
const Codec& j2kCodec();   // OpenJPEG, code stream
const Codec& aviCodec();   // FFmpeg (first frame; frames through MultiFrame)

// A JPEG file decoded small, for thumbnails: at the smallest of the library's
// scales 1/8, 2/8, ... 8/8 whose longer side still reaches `longSide`. The
// size limits are checked on the file's own size, which comes back in
// `fullWidth` and `fullHeight`.
DecodeResult decodeJpegReduced(std::span<const std::uint8_t> data, int longSide, int& fullWidth,
                               int& fullHeight);

}  // namespace q24::imagefiles
