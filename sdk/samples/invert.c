/* SPDX-License-Identifier: MIT
 * Copyright (c) 2026 The Quorvia_24 developers
 *
 * An image plug-in: inverts the image plane of the current page as one undo
 * step. Build: cc -std=c11 -shared -fPIC -I../include -o invert.QPI invert.c
 */
#include "quorvia24_plugin.h"

Q24_DEFINE_ABI_VERSION;

Q24_EXPORT const char* QPI_Identification(void) { return "Invert image"; }

Q24_EXPORT int32_t QPI_GetPlugInVersion(void) { return Q24_PLUGIN_VERSION_IMAGE; }

Q24_EXPORT void QPI_Description(char buffer[Q24_DESCRIPTION_SIZE]) {
  static const char text[] = "Invert image\nEvery colour byte of the image becomes 255 minus it.";
  static const char url[] = "https://example.org/quorvia24/invert";
  for (size_t i = 0; i < sizeof text; ++i) buffer[i] = text[i];
  for (size_t i = 0; i < sizeof url; ++i) buffer[Q24_DESCRIPTION_URL_OFFSET + i] = url[i];
}

Q24_EXPORT int32_t QPI_Execute(Q24HostRecord* host, Q24Request request) {
  if (!host->page_open || !host->image.pixels || host->image.channels != 3) return 0;
  request(host, Q24_REQUEST_SAVE_UNDO);
  const Q24Plane* image = &host->image;
  for (int32_t y = 0; y < image->height; ++y) {
    uint8_t* row = q24_plane_row(image, y);
    for (int32_t i = 0; i < image->width * 3; ++i) row[i] = (uint8_t)(255 - row[i]);
  }
  request(host, Q24_REQUEST_COMMIT);
  return 1;
}
