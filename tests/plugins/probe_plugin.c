/* Plug-ins that exist only for the tests: one source, one behaviour per
 * PROBE_* definition. What a probe sees goes to the file named by
 * Q24_PROBE_REPORT as "key=value" lines. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "quorvia24_plugin.h"

#ifndef PROBE_VERSION
/* Without a definition the probe declares itself an image plug-in. */
#define PROBE_VERSION Q24_PLUGIN_VERSION_IMAGE
#endif

#ifdef PROBE_OTHER_ABI
/* Puts a major one above Q24_PLUGIN_ABI_MAJOR in the upper 16 bits, with a minor of zero. */
Q24_EXPORT uint32_t QPI_AbiVersion(void) { return (Q24_PLUGIN_ABI_MAJOR + 1) << 16; }
#else
Q24_DEFINE_ABI_VERSION;
#endif

#ifdef PROBE_CRASH_ON_LOAD
/* A constructor runs inside dlopen, so this probe crashes during loading, before any export is
   called. */
__attribute__((constructor)) static void crash(void) { raise(SIGSEGV); }
#endif

#ifndef PROBE_NO_IDENTIFICATION
/* The build must define PROBE_NAME unless PROBE_NO_IDENTIFICATION leaves this export out. */
Q24_EXPORT const char* QPI_Identification(void) { return PROBE_NAME; }
#endif

#ifdef PROBE_EXTENSION
Q24_EXPORT int32_t QPI_GetExtension(void) { return PROBE_EXTENSION; }
#endif

Q24_EXPORT int32_t QPI_GetPlugInVersion(void) { return PROBE_VERSION; }

Q24_EXPORT void QPI_Description(char buffer[Q24_DESCRIPTION_SIZE]) {
#if defined(PROBE_DESCRIPTION_FULL)
  /* The whole buffer is filled with 'x' and gets no terminating zero. */
  memset(buffer, 'x', Q24_DESCRIPTION_SIZE);
#elif defined(PROBE_LINE_FEEDS)
  char* at = buffer;
  for (int i = 0; i <= PROBE_LINE_FEEDS; ++i)
    at += sprintf(at, i < PROBE_LINE_FEEDS ? "line %d\n" : "line %d", i);
  strcpy(buffer + Q24_DESCRIPTION_URL_OFFSET, "https://example.org/probe");
#else
  (void)buffer;
  /* With neither setting, asking for the description crashes the plug-in. */
  raise(SIGSEGV);
#endif
}

static FILE* report(void) {
  const char* path = getenv("Q24_PROBE_REPORT");
  /* Opened for appending, so successive runs add their lines; without Q24_PROBE_REPORT there is no
     report. */
  return path ? fopen(path, "a") : NULL;
}

static void fillImage(const Q24HostRecord* host, uint8_t value) {
  for (int32_t y = 0; y < host->image.height; ++y)
    memset(q24_plane_row(&host->image, y), value, (size_t)host->image.width * 3);
}

static void describeRecord(FILE* f, const Q24HostRecord* h) {
  fprintf(f, "struct_size=%u\nabi=%u\npage_open=%d\n", h->struct_size, h->abi_version,
          h->page_open);
  fprintf(f, "image=%d %dx%d stride %d channels %d\n", h->image.pixels != NULL, h->image.width,
          h->image.height, h->image.stride, h->image.channels);
  fprintf(f, "backup=%d mask=%d weight=%d contour=%d tile=%d texture=%d\n",
          h->backup.pixels != NULL, h->mask.pixels != NULL, h->weight.pixels != NULL,
          h->contour.pixels != NULL, h->tile.pixels != NULL, h->texture.pixels != NULL);
  fprintf(f, "mask_bounds=%d %d %d %d\n", h->mask_bounds[0], h->mask_bounds[1],
          h->mask_bounds[2], h->mask_bounds[3]);
  fprintf(f, "selection=%d %d", h->selection_active, h->selection_points);
  /* Coordinates are printed only while a selection is active, two per point. */
  for (int32_t i = 0; h->selection_active && i < 2 * h->selection_points; ++i)
    fprintf(f, " %d", h->selection_xy[i]);
  fprintf(f, "\nnew_size=%d %d\nsequence=%d %d\n", h->new_width, h->new_height, h->has_sequence,
          h->sequence_frames);
}

Q24_EXPORT int32_t QPI_Execute(Q24HostRecord* host, Q24Request request) {
  FILE* f = report();
#if defined(PROBE_RECORD)
  if (f) describeRecord(f, host);
  (void)request;
#elif defined(PROBE_NEW_PAGE_DRAW)
  host->new_width = 5;
  host->new_height = 4;
  /* After the request, the report and the fill of 77 both go to whatever image the record then
     holds. */
  const int32_t made = request(host, Q24_REQUEST_NEW_PAGE);
  if (f) fprintf(f, "made=%d\n", made);
  if (f) describeRecord(f, host);
  fillImage(host, 77);
#elif defined(PROBE_UNDO_DISCARD)
  const int32_t saved = request(host, Q24_REQUEST_SAVE_UNDO);
  fillImage(host, 99);
  /* Draws 99 between saving and discarding, so the host's undo state can be checked afterwards. */
  const int32_t discarded = request(host, Q24_REQUEST_DISCARD);
  if (f) fprintf(f, "saved=%d discarded=%d\n", saved, discarded);
#elif defined(PROBE_SEGFAULT)
  fillImage(host, 7);
  /* The image is 7 at the repaint and 8 at the crash, so the host can tell which state it kept. */
  request(host, Q24_REQUEST_REPAINT);
  fillImage(host, 8);
  raise(SIGSEGV);
#elif defined(PROBE_LOOP)
  fillImage(host, 7);
  /* Only a signal ends this loop. */
  for (;;) pause();
#elif defined(PROBE_EXIT)
  fillImage(host, 7);
  exit(3);
#elif defined(PROBE_BAD_VALUES)
  /* Every request here must be refused (0), but the unknown code (1). */
  host->new_width = 1;
  host->new_height = 100;
  fprintf(f, "small_page=%d\n", request(host, Q24_REQUEST_NEW_PAGE));
  host->new_width = 10000;
  fprintf(f, "large_page=%d\n", request(host, Q24_REQUEST_NEW_PAGE));
  fprintf(f, "frame_without_sequence=%d\n", request(host, Q24_REQUEST_GET_FRAME));
  host->struct_size = 1;
  host->image.pixels = (uint8_t*)16;
  fprintf(f, "unknown=%d\n", request(host, 4242));
  fprintf(f, "restored=%d\n", host->struct_size == 512 && host->image.pixels != (uint8_t*)16);
  if (request(host, Q24_REQUEST_NEW_SEQUENCE) != 1) return 0;
  /* The frame's buffer is zeroed, with the image's stride and height. */
  uint8_t* pixels = calloc((size_t)host->image.stride, (size_t)host->image.height);
  host->frame = host->image;
  host->frame.pixels = pixels;
  host->frame.flags = 0;
  host->frame_index = 2;
  host->frame_delay_cs = 10;
  fprintf(f, "insert_past_end=%d\n", request(host, Q24_REQUEST_INSERT_FRAME));
  host->frame_index = 0;
  host->frame_delay_cs = 1000;
  fprintf(f, "long_delay=%d\n", request(host, Q24_REQUEST_INSERT_FRAME));
  host->frame_delay_cs = 10;
  /* A frame one pixel narrower than the image. */
  host->frame.width -= 1;
  fprintf(f, "narrow_frame=%d\n", request(host, Q24_REQUEST_APPEND_FRAME));
  host->frame.width += 1;
  /* A stride one byte short of a full row. */
  host->frame.stride = host->frame.width * 3 - 1;
  fprintf(f, "short_stride=%d\n", request(host, Q24_REQUEST_APPEND_FRAME));
  host->frame.stride = host->image.stride;
  /* Getting and releasing index 1 are tried before the append that creates it, then again after
     it. */
  host->frame_index = 1;
  fprintf(f, "get_past_end=%d\n", request(host, Q24_REQUEST_GET_FRAME));
  fprintf(f, "release_past_end=%d\n", request(host, Q24_REQUEST_RELEASE_FRAME));
  fprintf(f, "append=%d\n", request(host, Q24_REQUEST_APPEND_FRAME));
  host->frame_index = 1;
  fprintf(f, "get=%d\n", request(host, Q24_REQUEST_GET_FRAME));
  fprintf(f, "got=%d read_only=%d\n", host->frame.pixels != NULL,
          (host->frame.flags & Q24_PLANE_READ_ONLY) != 0);
  fprintf(f, "release=%d\n", request(host, Q24_REQUEST_RELEASE_FRAME));
  fprintf(f, "released=%d\nframes=%d\n", host->frame.pixels == NULL, host->sequence_frames);
  /* The local pointer is kept for this free because the get request replaced host->frame.pixels. */
  free(pixels);
#endif
  if (f) fclose(f);
  /* The result comes from PROBE_RESULT, set by the build. */
  return PROBE_RESULT;
}
