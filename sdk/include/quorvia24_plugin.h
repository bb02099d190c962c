/* SPDX-License-Identifier: MIT
 * Copyright (c) 2026 The Quorvia_24 developers
 *
 * The plug-in interface of Quorvia_24: what an image plug-in (".QPI") or a
 * video plug-in (".QPV") exports, the record the program hands it and the
 * requests it may make. C11 or C++, 64-bit Linux; only <stdint.h> and
 * <stddef.h>. See sdk/README.md.
 *
 * Compatibility. The program lists a library whose QPI_AbiVersion() has the
 * program's major, whatever its minor. A later minor turns words of
 * `reserved` into fields (once they run out, it appends after them and
 * struct_size grows) and adds request codes; each addition names its minor
 * m. Use a field or code of minor m only when
 * Q24_ABI_MINOR_OF(host->abi_version) >= m: an older program leaves the
 * field 0 and answers an unknown code with 1, doing nothing. The program
 * reads a field of minor m only from plug-ins whose QPI_AbiVersion() minor
 * is at least m. struct_size is at least 512.
 */
#ifndef QUORVIA24_PLUGIN_H
#define QUORVIA24_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#define Q24_PLUGIN_ABI_MAJOR 1u
#define Q24_PLUGIN_ABI_MINOR 0u
#define Q24_PLUGIN_ABI_VERSION ((Q24_PLUGIN_ABI_MAJOR << 16) | Q24_PLUGIN_ABI_MINOR)
#define Q24_ABI_MAJOR_OF(version) ((uint32_t)(version) >> 16)
#define Q24_ABI_MINOR_OF(version) ((uint32_t)(version)&0xFFFFu)

/* QPI_GetPlugInVersion: how the program runs the plug-in. */
#define Q24_PLUGIN_VERSION_IMAGE 10 /* needs an open page; true: repaint */
#define Q24_PLUGIN_VERSION_VIDEO 11 /* runs without a page; false: repaint */

/* QPI_GetExtension: what a video plug-in also serves as. */
#define Q24_EXTENSION_TRANSITION 1010
#define Q24_EXTENSION_MORPH 1011

/* QPI_Description's buffer, zeroed by the program before the call: the text
 * (lines separated by '\n') from offset 0, at most 2047 bytes and a zero;
 * the maker's web address (http or https) from offset 2048, at most 127
 * bytes and a zero. UTF-8. */
#define Q24_DESCRIPTION_SIZE 2176
#define Q24_DESCRIPTION_TEXT_MAX 2047
#define Q24_DESCRIPTION_URL_OFFSET 2048
#define Q24_DESCRIPTION_URL_MAX 127
/* QPI_Identification's text, the menu caption: UTF-8, at most 255 bytes, in
 * static storage (the program copies it). */
#define Q24_IDENTIFICATION_MAX 255

#ifdef __cplusplus
#define Q24_STATIC_ASSERT(condition, text) static_assert(condition, text)
#define Q24_EXTERN_C extern "C"
#else
#define Q24_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#define Q24_EXTERN_C
#endif
/* The exports' visibility, on their declarations below and their
 * definitions (with C linkage), so that -fvisibility=hidden keeps them. */
#define Q24_VISIBLE __attribute__((visibility("default")))
#define Q24_EXPORT Q24_EXTERN_C Q24_VISIBLE

#ifdef __cplusplus
extern "C" {
#endif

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
  uint32_t flags; /* Q24_PLANE_READ_ONLY */
  uint32_t reserved;
} Q24Plane;

/* The plane is mapped read-only: writing to it ends the run. */
#define Q24_PLANE_READ_ONLY 1u

Q24_STATIC_ASSERT(sizeof(Q24Plane) == 32, "Q24Plane is 32 bytes");
Q24_STATIC_ASSERT(offsetof(Q24Plane, pixels) == 0, "Q24Plane.pixels");
Q24_STATIC_ASSERT(offsetof(Q24Plane, width) == 8, "Q24Plane.width");
Q24_STATIC_ASSERT(offsetof(Q24Plane, height) == 12, "Q24Plane.height");
Q24_STATIC_ASSERT(offsetof(Q24Plane, stride) == 16, "Q24Plane.stride");
Q24_STATIC_ASSERT(offsetof(Q24Plane, channels) == 20, "Q24Plane.channels");
Q24_STATIC_ASSERT(offsetof(Q24Plane, flags) == 24, "Q24Plane.flags");
Q24_STATIC_ASSERT(offsetof(Q24Plane, reserved) == 28, "Q24Plane.reserved");

/* Image row y (0 at the top, y in 0 .. height - 1) of a plane, and the same
 * for reading only; the bytes a plane's pixels take. */
static inline uint8_t* q24_plane_row(const Q24Plane* plane, int32_t y) {
  const ptrdiff_t stored = (ptrdiff_t)plane->height - 1 - y;
  return plane->pixels + stored * (ptrdiff_t)plane->stride;
}
static inline const uint8_t* q24_plane_row_const(const Q24Plane* plane, int32_t y) {
  return q24_plane_row(plane, y);
}
static inline size_t q24_plane_bytes(const Q24Plane* plane) {
  return (size_t)plane->stride * (size_t)plane->height;
}

/* What a plug-in sees of the program, valid only during QPI_Execute. Pass
 * this same pointer to every request, only from the thread that called
 * QPI_Execute and only before it returns.
 *
 * Fields other than new_width, new_height, frame_index, frame_delay_cs and
 * frame are the program's: changes to them are undone at the next request.
 * The planes' pixels and selection_xy belong to the program: never free
 * them, and read the record again after any request (3, 4 and 5 change
 * them). Write only image, backup, mask, weight and contour; tile and
 * texture are read-only. With a page open the program saves one undo step
 * before QPI_Execute (a request 0 on that page adds none). No C++ exception
 * may leave an export. */
typedef struct Q24HostRecord {
  uint32_t struct_size; /* the program's sizeof(Q24HostRecord), at least 512 */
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

  /* The view's selection, when selection_active: its outline as
   * selection_points (x, y) pairs at selection_xy (image coordinates, top
   * row 0; the rectangle's four corners when it has no outline of its own)
   * and its rectangle x1, y1, x2, y2, both ends inclusive. */
  int32_t selection_points;
  int32_t selection_active;
  const int32_t* selection_xy;
  int32_t selection_rect[4];

  /* The mask's extent in image coordinates (top row 0): columns
   * mask_bounds[0] .. mask_bounds[2] - 1, rows mask_bounds[3] + 1 ..
   * mask_bounds[1]. Empty when mask_bounds[2] <= mask_bounds[0] or
   * mask_bounds[1] <= mask_bounds[3]; an empty mask on a W x H page is
   * (W, -1, 0, H - 1). */
  int32_t mask_bounds[4];

  /* Set by the plug-in before requests 3 and 4: the new page's size,
   * 2..9999 each. */
  int32_t new_width;
  int32_t new_height;
  /* Set by the plug-in before requests 6, 8 and 9: the frame's index; before
   * 6 and 7: its delay in hundredths of a second, 0..999. */
  int32_t frame_index;
  int32_t frame_delay_cs;
  /* A frame. Before requests 6 and 7 the plug-in's memory, copied during the
   * request (free it afterwards): 3 channels, the page's width and height,
   * rows bottom-up, stride at least 3 * width, flags 0. After request 8 the
   * program's, read-only, valid until request 9 or the next request; zeroed
   * after 9. */
  Q24Plane frame;
  /* The current page's sequence: whether it has one, and its frames (an
   * empty sequence has none). */
  int32_t sequence_frames;
  int32_t has_sequence;

  uint32_t reserved[42]; /* zero; later minor versions turn these into fields */
} Q24HostRecord;

Q24_STATIC_ASSERT(sizeof(Q24HostRecord) == 512, "Q24HostRecord is 512 bytes");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, struct_size) == 0, "struct_size");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, abi_version) == 4, "abi_version");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, page_open) == 8, "page_open");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, reserved0) == 12, "reserved0");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, image) == 16, "image");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, backup) == 48, "backup");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, mask) == 80, "mask");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, weight) == 112, "weight");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, contour) == 144, "contour");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, tile) == 176, "tile");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, texture) == 208, "texture");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_points) == 240, "selection_points");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_active) == 244, "selection_active");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_xy) == 248, "selection_xy");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, selection_rect) == 256, "selection_rect");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, mask_bounds) == 272, "mask_bounds");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, new_width) == 288, "new_width");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, new_height) == 292, "new_height");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, frame_index) == 296, "frame_index");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, frame_delay_cs) == 300, "frame_delay_cs");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, frame) == 304, "frame");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, sequence_frames) == 336, "sequence_frames");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, has_sequence) == 340, "has_sequence");
Q24_STATIC_ASSERT(offsetof(Q24HostRecord, reserved) == 344, "reserved");

/* The requests a plug-in may make through the callback it is given. Each
 * returns 1 when done and 0 when refused (what it needs is missing, a value
 * is out of range, memory ran out); codes the program does not know return
 * 1 and do nothing. */
enum Q24RequestCode {
  Q24_REQUEST_SAVE_UNDO = 0,         /* an undo step of the page; needs a page */
  Q24_REQUEST_COMMIT = 1,            /* image plane -> backup plane; needs a page */
  Q24_REQUEST_DISCARD = 2,           /* backup plane -> image plane; needs a page */
  Q24_REQUEST_NEW_PAGE = 3,          /* a blank page new_width x new_height, made current */
  Q24_REQUEST_NEW_SEQUENCE_PAGE = 4, /* the same with a sequence of that one blank frame */
  Q24_REQUEST_NEW_SEQUENCE = 5,      /* a fresh sequence of the page's image; needs a page */
  Q24_REQUEST_INSERT_FRAME = 6,      /* `frame` inserted at frame_index (0..count); needs a sequence */
  Q24_REQUEST_APPEND_FRAME = 7,      /* `frame` appended; needs a sequence */
  Q24_REQUEST_GET_FRAME = 8,         /* frame frame_index (0..count - 1) into `frame` */
  Q24_REQUEST_RELEASE_FRAME = 9,     /* done with frame frame_index (0..count - 1) */
  Q24_REQUEST_REPAINT = 10           /* show the image plane now; needs a page */
};

typedef int32_t (*Q24Request)(Q24HostRecord* host, uint32_t code);

/* The exports. A library is listed only with QPI_AbiVersion (the program's
 * major) and QPI_Identification; it runs only with QPI_GetPlugInVersion (10
 * or 11) and QPI_Execute, whose result is non-zero for true.
 * QPI_GetExtension and QPI_Description are optional. The library is loaded
 * for one call sequence (listing, one description, one run) and unloaded
 * after it; no thread it starts may outlive QPI_Execute. */
Q24_VISIBLE uint32_t QPI_AbiVersion(void);
Q24_VISIBLE const char* QPI_Identification(void);
Q24_VISIBLE int32_t QPI_GetExtension(void);
Q24_VISIBLE int32_t QPI_GetPlugInVersion(void);
Q24_VISIBLE int32_t QPI_Execute(Q24HostRecord* host, Q24Request request);
Q24_VISIBLE void QPI_Description(char buffer[Q24_DESCRIPTION_SIZE]);

/* For hosts: the exports' types. */
typedef uint32_t (*Q24AbiVersionFn)(void);
typedef const char* (*Q24IdentificationFn)(void);
typedef int32_t (*Q24GetExtensionFn)(void);
typedef int32_t (*Q24GetPlugInVersionFn)(void);
typedef int32_t (*Q24ExecuteFn)(Q24HostRecord* host, Q24Request request);
typedef void (*Q24DescriptionFn)(char* buffer);

#ifdef __cplusplus
}
#endif

/* Defines QPI_AbiVersion as the version this header describes; write it
 * with a semicolon: Q24_DEFINE_ABI_VERSION; */
#define Q24_DEFINE_ABI_VERSION                                                   \
  Q24_EXPORT uint32_t QPI_AbiVersion(void) { return Q24_PLUGIN_ABI_VERSION; } \
  Q24_STATIC_ASSERT(1, "QPI_AbiVersion")

#endif /* QUORVIA24_PLUGIN_H */
