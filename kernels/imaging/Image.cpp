/*
 * Builds and checks the descriptors of the imaging layer, and owns pixel memory for images that
 * need it. The header helpers go through makeHeader, which derives the 4-byte aligned stride from
 * width, channels and depth. The region helpers return changed copies of a descriptor. checkImage
 * validates depth, channel count, stride and region before an operation runs. OwnedImage allocates
 * its memory, zero-filled or left raw, and keeps a descriptor pointing into it.
 */
#include "kernels/imaging/Image.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace q24::imaging {

namespace {

// The descriptor gets no region of interest and a stride from alignedStride; for example width 5
// with 3 channels needs 15 bytes, rounded up to 16.
Image makeHeader(std::uint8_t* data, int width, int height, int channels, Depth depth) {
  Image image;
  image.data = data;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.depth = depth;
  image.stride = alignedStride(width, channels, depth);
  return image;
}

}  // namespace

Image rgbHeader(std::uint8_t* data, int width, int height) {
  return makeHeader(data, width, height, 3, Depth::U8);
}

Image grayHeader(std::uint8_t* data, int width, int height) {
  return makeHeader(data, width, height, 1, Depth::U8);
}

Image floatHeader(float* data, int width, int height, int channels) {
  return makeHeader(reinterpret_cast<std::uint8_t*>(data), width, height, channels, Depth::F32);
}

Image bitHeader(std::uint8_t* data, int width, int height) {
  return makeHeader(data, width, height, 1, Depth::Bit1);
}

// Depth stays U8 and the plane's own stride is kept, which may differ from the aligned one.
Image imageOf(const PlaneView& plane) {
  Image image;
  image.data = plane.data;
  image.width = plane.width;
  image.height = plane.height;
  image.channels = plane.channels;
  image.stride = plane.stride;
  return image;
}

Image withRoi(Image image, const Roi& roi) {
  image.roi = roi;
  return image;
}

// The region spans the whole image, so only the channel changes what operations see; a channel of
// 0 still sets a region.
Image withChannel(Image image, int channel) {
  image.roi = Roi{0, 0, image.width, image.height, channel};
  return image;
}

Image withoutRoi(Image image) {
  image.roi.reset();
  return image;
}

Area areaOf(const Image& image) {
  if (image.roi) return {image.roi->x, image.roi->y, image.roi->width, image.roi->height};
  return {0, 0, image.width, image.height};
}

int rowBytes(const Image& image) {
  // Bit images pack eight pixels per byte, rounded up: width 33 needs 5 bytes although its aligned
  // stride is 8.
  return image.depth == Depth::Bit1 ? (image.width + 7) / 8 : image.width * image.bytesPerPixel();
}

int channelOf(const Image& image) {
  return image.roi ? image.roi->channel : 0;
}

int workChannels(const Image& image) {
  return channelOf(image) != 0 ? 1 : image.channels;
}

Status checkImage(const Image& image, Depth depth) {
  if (!image.valid() || image.depth != depth) return Status::BadImage;
  // Float images allow 1 to 4 channels, bit images 1, and 8-bit images 1 or 3, since 2 is rejected
  // on the next line.
  const int maxChannels = depth == Depth::F32 ? 4 : depth == Depth::Bit1 ? 1 : 3;
  if (image.channels > maxChannels || (depth == Depth::U8 && image.channels == 2))
    return Status::BadImage;
  if (image.stride < rowBytes(image)) return Status::BadImage;
  if (image.roi) {
    const Roi& r = *image.roi;
    // Bounds are tested as x > width - roi width rather than as a sum; after the negative checks
    // this subtraction cannot overflow. The channel may equal the channel count because channels
    // are numbered from 1.
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x > image.width - r.width ||
        r.y > image.height - r.height || r.channel < 0 || r.channel > image.channels)
      return Status::BadRoi;
  }
  return Status::Ok;
}

OwnedImage::OwnedImage(int width, int height, int channels, Depth depth)
    : OwnedImage(width, height, channels, depth, Uninitialised{}) {
  // Only a zero-sized image has no buffer, so the fill is skipped there.
  if (bytes_) std::memset(bytes_.get(), 0, image_.byteSize());
}

OwnedImage::OwnedImage(int width, int height, int channels, Depth depth, Uninitialised) {
  const int maxChannels = depth == Depth::F32 ? 4 : depth == Depth::Bit1 ? 1 : 3;
  // Bad sizes throw instead of returning a Status, so cloning a default descriptor (0 channels)
  // throws.
  if (width < 0 || height < 0 || channels < 1 || channels > maxChannels)
    throw std::invalid_argument("OwnedImage: bad size or channel count");
  // Capping width times channels at 2^28 keeps the stride within int; with 3 channels the widest
  // image is 89478485 pixels.
  if (width > (1 << 28) / channels) throw std::bad_alloc();
  image_ = makeHeader(nullptr, width, height, channels, depth);
  // A zero width or height leaves data null and bytes_ empty, so empty() is true even though the
  // sizes are set.
  if (width == 0 || height == 0) return;
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(image_.byteSize());
  image_.data = bytes_.get();
}

OwnedImage OwnedImage::uninitialised(int width, int height, int channels, Depth depth) {
  return OwnedImage(width, height, channels, depth, Uninitialised{});
}

void OwnedImage::release() {
  bytes_.reset();
  // The region of interest is dropped along with the sizes.
  image_ = Image{};
}

OwnedImage allocateImage(int width, int height, int channels) {
  return OwnedImage(width, height, channels, Depth::U8);
}

OwnedImage allocateFloatImage(int width, int height, int channels) {
  return OwnedImage(width, height, channels, Depth::F32);
}

OwnedImage cloneImage(const Image& image) {
  OwnedImage copy(image.width, image.height, image.channels, image.depth);
  // A source without data leaves the copy zero-filled; only sizes, depth and region carry over.
  if (!copy.empty() && image.data) {
    const std::size_t bytes = std::size_t(rowBytes(image));
    // Rows are copied one at a time with rowBytes because the source stride can differ from the
    // copy's aligned stride; the copy's padding bytes stay zero.
    for (int y = 0; y < image.height; ++y) std::memcpy(copy.image().row(y), image.row(y), bytes);
  }
  if (image.roi) copy.setRoi(*image.roi);
  return copy;
}

}  // namespace q24::imaging
