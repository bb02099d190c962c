#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <limits>

namespace q24 {

// A picture file read small: the image with its longer side at most the side
// asked for, and the file's own size. On failure the image is null and
// `error` says why.
struct Thumbnail {
  QImage image;
  int width = 0;
  int height = 0;
  QString error;
};

// Reads through the program's readers, so what shows is what "&Open..."
// would read. JPEG content is decoded at a reduced scale; other content is
// read whole and scaled. The readers' size limits hold as on open, and a file
// over `maxFileBytes` is not read at all.
Thumbnail readThumbnail(const QString& path, int longSide,
                        std::int64_t maxFileBytes = std::numeric_limits<std::int64_t>::max());

}  // namespace q24
