#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

// A file's bytes, mapped or read whole; empty when the file cannot be read.
class FileBytes {
 public:
  explicit FileBytes(const QString& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool ok() const { return ok_; }
  const QString& error() const { return error_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  std::span<const std::uint8_t> bytes_;
  bool ok_ = false;
  QString error_;
};

struct LoadResult {
  std::optional<DecodedImage> picture;  // the first frame of a multi-frame file
  ImageFormat format = ImageFormat::Unknown;
  QString error;
};

// Reads an image file: the format by content (the extension as a fallback),
// the first picture decoded. `params` of the result are the file's own
// (frame count, depth and the writer settings the file shows).
LoadResult loadImageFile(const QString& path);

// Encodes `image` in the format the file name's extension names.
bool encodeForName(const QString& path, const PlaneView& image, FormatParameters params,
                   std::vector<std::uint8_t>& out, QString& error);
// Writes bytes to `path` through a temporary file in the same folder that
// replaces the target only once everything was written.
bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error);
// Both: encode, then write. The target is untouched when either fails.
bool saveImageFile(const QString& path, const PlaneView& image, const FormatParameters& params,
                   QString& error);

// Takes the writer settings that a read reported for `format` into `base`,
// leaving every other format's settings as they are.
FormatParameters mergeFileParameters(FormatParameters base, const FormatParameters& fromFile,
                                     ImageFormat format);

}  // namespace q24::imagefiles
