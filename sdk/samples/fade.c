/* SPDX-License-Identifier: MIT
 * Copyright (c) 2026 The Quorvia_24 developers
 *
 * A video plug-in and transition editor: a new page with a sequence of ten
 * frames fading the current page's image into the new page's blank
 * background. The new sequence starts with that blank frame; the nine
 * blends go in front of it, so it ends the fade.
 * Build: cc -std=c11 -shared -fPIC -I../include -o fade.QPV fade.c
 */
#include <stdlib.h>
#include <string.h>

#include "quorvia24_plugin.h"

enum { kFrames = 10, kDelayCs = 10 };

Q24_DEFINE_ABI_VERSION;

Q24_EXPORT const char* QPI_Identification(void) { return "Fade to background"; }

Q24_EXPORT int32_t QPI_GetExtension(void) { return Q24_EXTENSION_TRANSITION; }

Q24_EXPORT int32_t QPI_GetPlugInVersion(void) { return Q24_PLUGIN_VERSION_VIDEO; }

Q24_EXPORT void QPI_Description(char buffer[Q24_DESCRIPTION_SIZE]) {
  static const char text[] =
      "Fade to background\nA new sequence of ten frames, from the image to the new page's "
      "background.";
  memcpy(buffer, text, sizeof text);
}

/* A copy of a plane's pixels with its layout. */
static uint8_t* copyPlane(const Q24Plane* p) {
  uint8_t* copy = malloc(q24_plane_bytes(p));
  if (copy) memcpy(copy, p->pixels, q24_plane_bytes(p));
  return copy;
}

Q24_EXPORT int32_t QPI_Execute(Q24HostRecord* host, Q24Request request) {
  if (!host->page_open || !host->image.pixels || host->image.channels != 3) return 0;
  const Q24Plane source = host->image;
  uint8_t* from = copyPlane(&source);
  if (!from) return 0;
  host->new_width = source.width;
  host->new_height = source.height;
  if (!request(host, Q24_REQUEST_NEW_SEQUENCE_PAGE) || !host->image.pixels ||
      host->image.width != source.width || host->image.height != source.height) {
    free(from);
    return 0;
  }
  uint8_t* to = copyPlane(&host->image);
  uint8_t* frame = malloc(q24_plane_bytes(&source));
  int32_t done = to && frame;
  /* Blend k of kFrames - 1 at index k: from the image (k = 0) towards the
   * background, which the blank frame after them shows whole. */
  for (int32_t k = 0; done && k < kFrames - 1; ++k) {
    const size_t bytes = q24_plane_bytes(&source);
    const int32_t steps = kFrames - 1;
    for (size_t i = 0; i < bytes; ++i)
      frame[i] = (uint8_t)((from[i] * (steps - k) + to[i] * k + steps / 2) / steps);
    host->frame = source;
    host->frame.pixels = frame;
    host->frame.flags = 0;
    host->frame_index = k;
    host->frame_delay_cs = kDelayCs;
    done = request(host, Q24_REQUEST_INSERT_FRAME) != 0;
  }
  free(frame);
  free(to);
  free(from);
  return done;
}
