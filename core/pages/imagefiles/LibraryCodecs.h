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

}  // namespace q24::imagefiles
