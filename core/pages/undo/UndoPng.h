#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "kernels/planes/Plane.h"

namespace q24 {

// The PNG streams of undo snapshots. They never leave the program, so the
// pixel bytes go in as the planes hold them (blue, green, red) without a swap.

// The zlib level of a PNG buffer type: 1 for the low, 4 for the medium one.
int undoPngLevel(int bufferType);

// The filter and strategy the snapshots are written with (also used by the
// benchmark's plain libpng peer).
int undoPngFilters(int level);
int undoPngStrategy(int level);

// Replaces `out` with the PNG of a 3-channel plane. False when libpng fails or
// the stream would need more than `byteLimit` bytes; `out` then holds garbage.
bool writeUndoPng(const PlaneView& plane, int level, std::vector<std::uint8_t>& out,
                  std::size_t byteLimit = std::numeric_limits<std::size_t>::max());

// Decodes a stream written by writeUndoPng into a plane of the same size.
// False when the stream is damaged or of another size or layout.
bool readUndoPng(std::span<const std::uint8_t> png, const PlaneView& plane);

}  // namespace q24
