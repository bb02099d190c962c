/* SPDX-License-Identifier: MIT
 * Copyright (c) 2026 The Quorvia_24 developers
 *
 * The plug-in interface of Quorvia_24: what an image plug-in (".QPI") or a
 * video plug-in (".QPV") exports, the record the program hands it and the
 * requests it may make. C11 or C++, 64-bit Linux; only <stdint.h> and
 * <stddef.h>. See sdk/README.md.
 *
 * Compatibility: Q24_PLUGIN_ABI_VERSION is major << 16 | minor. A minor
 * version only appends fields in the reserved space or new request codes; a
 * plug-in built for an older minor keeps working. The program lists only
 * plug-ins whose major equals its own. Records carry `struct_size`.
 */
#ifndef QUORVIA24_PLUGIN_H
#define QUORVIA24_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#define Q24_PLUGIN_ABI_MAJOR 1
#define Q24_PLUGIN_ABI_MINOR 0
#define Q24_PLUGIN_ABI_VERSION \
  ((uint32_t)((uint32_t)Q24_PLUGIN_ABI_MAJOR << 16 | (uint32_t)Q24_PLUGIN_ABI_MINOR))

/* QPI_GetPlugInVersion: how the program runs the plug-in. */
#define Q24_PLUGIN_VERSION_IMAGE 10 /* needs an open page; true: repaint */
#define Q24_PLUGIN_VERSION_VIDEO 11 /* runs without a page; false: repaint */

/* QPI_GetExtension: what a video plug-in also serves as. */
#define Q24_EXTENSION_TRANSITION 1010
#define Q24_EXTENSION_MORPH 1011

/* QPI_Description's buffer: the text (lines separated by '\n') from offset
 * 0, at most 2047 bytes and a zero; the maker's web address (http or https)
 * from offset 2048, at most 127 bytes and a zero. UTF-8. */
#define Q24_DESCRIPTION_SIZE 2176
#define Q24_DESCRIPTION_URL_OFFSET 2048
/* QPI_Identification's text, the menu caption: UTF-8, at most 255 bytes. */
#define Q24_IDENTIFICATION_MAX 255

#ifdef __cplusplus
#define Q24_STATIC_ASSERT(condition, text) static_assert(condition, text)
#define Q24_EXTERN_C extern "C"
#else
#define Q24_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#define Q24_EXTERN_C
#endif
#define Q24_EXPORT Q24_EXTERN_C __attribute__((visibility("default")))

Q24_STATIC_ASSERT(sizeof(void*) == 8, "the plug-in interface is for 64-bit builds");

/* One plane of the page. Stored row r is image row height - 1 - r (rows are
 * kept bottom-up); `stride` is the bytes from one stored row to the next, a
 * multiple of 4. channels 3: blue, green, red bytes per pixel; 1: one byte.
 * `pixels` is null when the plane is absent. */
typedef struct Q24Plane {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
  int32_t stride;
  int32_t channels;
  uint32_t reserved[2];
} Q24Plane;

Q24_STATIC_ASSERT(sizeof(Q24Plane) == 32, "Q24Plane is 32 bytes");
Q24_STATIC_ASSERT(offsetof(Q24Plane, pixels) == 0, "Q24Plane.pixels");
Q24_STATIC_ASSERT(offsetof(Q24Plane, width) == 8, "Q24Plane.width");
Q24_STATIC_ASSERT(offsetof(Q24Plane, height) == 12, "Q24Plane.height");
Q24_STATIC_ASSERT(offsetof(Q24Plane, stride) == 16, "Q24Plane.stride");
Q24_STATIC_ASSERT(offsetof(Q24Plane, channels) == 20, "Q24Plane.channels");

/* Image row y (0 at the top) of a plane. */
static inline uint8_t* q24_plane_row(const Q24Plane* plane, int32_t y) {
  return plane->pixels + (size_t)(plane->height - 1 - y) * (size_t)plane->stride;
}

/* What a plug-in sees of the program. The program fills every field before
 * QPI_Execute and again before each request returns; a plug-in writes only
 * new_width, new_height, frame_index, frame_delay_cs, frame and the pixels
 * of the planes. */
typedef struct Q24HostRecord {
  uint32_t struct_size; /* sizeof(Q24HostRecord) of the program's header */
  uint32_t abi_version; /* the program's Q24_PLUGIN_ABI_VERSION */
  int32_t page_open;    /* 0: no page; every plane below is absent */
  int32_t reserved0;

  /* The current page: image (3 channels), backup (3), mask (1), weight (1),
   * contour (1, absent when the page has none); the chosen background tile
   * (1) and texture (3), read-only, absent when none is chosen. */
  Q24Plane image;
  Q24Plane backup;
  Q24Plane mask;
  Q24Plane weight;
  Q24Plane contour;
  Q24Plane tile;
  Q24Plane texture;

  /* The view's selection: its polygon (x, y pairs, image coordinates, top
   * row 0) and its rectangle x1, y1, x2, y2; 0 points when there is none. */
  int32_t selection_points;
  int32_t reserved1;
  const int32_t* selection_xy;
  int32_t selection_rect[4];

  /* Where the mask is set: first column, height - 1 - first stored row,
   * end column, height - 1 - end stored row (ends exclusive). An empty mask
   * on a W x H page gives (W, -1, 0, H - 1). */
  int32_t mask_bounds[4];

  /* Set by the plug-in before requests Q24_REQUEST_NEW_PAGE and
   * Q24_REQUEST_NEW_SEQUENCE_PAGE: the new page's size, 2..9999 each. */
  int32_t new_width;
  int32_t new_height;
  /* Set by the plug-in before the frame requests: the frame's index and its
   * delay in hundredths of a second. */
  int32_t frame_index;
  int32_t frame_delay_cs;
  /* A frame: set by the plug-in before Q24_REQUEST_INSERT_FRAME and
   * Q24_REQUEST_APPEND_FRAME (3 channels, the page's size); set by the program
   * for Q24_REQUEST_GET_FRAME, valid until Q24_REQUEST_RELEASE_FRAME or the
   * next request. */
  Q24Plane frame;
  /* Frames of the current page's sequence; 0 when it has none. */
  int32_t sequence_frames;
  int32_t reserved2;

  uint32_t reserved[14]; /* zero; later minor versions append here */
} Q24HostRecord;

Q24_STATIC_ASSERT(sizeof(Q24HostRecord) == 400, "Q24HostRecord is 400 bytes");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, image) == 16, "Q24HostRecord.image");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, texture) == 208, "Q24HostRecord.texture");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_points) == 240, "selection_points");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_xy) == 248, "selection_xy");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_rect) == 256, "selection_rect");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, mask_bounds) == 272, "mask_bounds");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, new_width) == 288, "new_width");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, frame_index) == 296, "frame_index");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, frame_delay_cs) == 300, "frame_delay_cs");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, frame) == 304, "frame");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, sequence_frames) == 336, "sequence_frames");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, reserved) == 344, "reserved");

/* The requests a plug-in may make through the callback it is given. Each
 * returns 1 when done and 0 when refused (no page, a value out of range);
 * codes the program does not know return 1 and do nothing. */
enum Q24RequestCode {
  Q24_REQUEST_SAVE_UNDO = 0,         /* an undo step of the page */
  Q24_REQUEST_COMMIT = 1,            /* image plane -> backup plane */
  Q24_REQUEST_DISCARD = 2,           /* backup plane -> image plane */
  Q24_REQUEST_NEW_PAGE = 3,          /* a blank page new_width x new_height, made current */
  Q24_REQUEST_NEW_SEQUENCE_PAGE = 4, /* the same, with a sequence */
  Q24_REQUEST_NEW_SEQUENCE = 5,      /* a fresh sequence on the current page */
  Q24_REQUEST_INSERT_FRAME = 6,      /* `frame` inserted at frame_index (0..count) */
  Q24_REQUEST_APPEND_FRAME = 7,      /* `frame` appended */
  Q24_REQUEST_GET_FRAME = 8,         /* frame frame_index (0..count - 1) into `frame` */
  Q24_REQUEST_RELEASE_FRAME = 9,     /* done with the frame of request 8 */
  Q24_REQUEST_REPAINT = 10           /* show the image plane now */
};

typedef int32_t (*Q24Request)(Q24HostRecord* host, uint32_t code);

/* The exports. QPI_AbiVersion and QPI_Identification are required;
 * QPI_GetExtension is optional. The library is loaded for one call sequence
 * (listing, one description, one run) and unloaded after it; no thread it
 * starts may outlive QPI_Execute. */
Q24_EXPORT uint32_t QPI_AbiVersion(void);
Q24_EXPORT const char* QPI_Identification(void);
Q24_EXPORT int32_t QPI_GetExtension(void);
Q24_EXPORT int32_t QPI_GetPlugInVersion(void);
Q24_EXPORT int32_t QPI_Execute(Q24HostRecord* host, Q24Request request);
Q24_EXPORT void QPI_Description(char* buffer);

/* Defines QPI_AbiVersion as the version this header describes. */
#define Q24_DEFINE_ABI_VERSION \
  Q24_EXPORT uint32_t QPI_AbiVersion(void) { return Q24_PLUGIN_ABI_VERSION; }

#endif /* QUORVIA24_PLUGIN_H */
