/* The header alone, as a plug-in author's C11 compiler sees it, and its row
 * helper against a plane laid out by hand. */
#include "quorvia24_plugin.h"

int main(void) {
  /* Three stored rows of stride 4, stored row r holding r: image row y (top
   * 0) is stored row 2 - y. */
  uint8_t bytes[12] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
  Q24Plane plane = {bytes, 1, 3, 4, 1, 0, 0};
  for (int32_t y = 0; y < 3; ++y)
    if (q24_plane_row(&plane, y)[0] != 2 - y || q24_plane_row_const(&plane, y) != bytes + 4 * (2 - y))
      return 1;
  return sizeof(Q24HostRecord) == 512 && q24_plane_bytes(&plane) == 12 &&
                 Q24_ABI_MAJOR_OF(Q24_PLUGIN_ABI_VERSION) == 1
             ? 0
             : 1;
}
