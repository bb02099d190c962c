/* Loads the two sample plug-ins as the program does and runs them against a
 * small host of its own: the invert sample on a 2 x 2 page of (10, 20, 30),
 * the fade sample making a page whose sequence ends with ten frames.
 * Usage: sample_test INVERT.QPI FADE.QPV */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quorvia24_plugin.h"

/* CHECK only counts a failure and prints the condition with its place, so one failed check does
   not stop the checks after it; main turns a nonzero count into exit status 1. */
static int failures = 0;
#define CHECK(condition)                                          \
  do {                                                            \
    if (!(condition)) {                                           \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                 \
    }                                                             \
  } while (0)

/* One function pointer per export the test looks up; a symbol the library lacks stays null, which
   is how the invert sample's missing QPI_GetExtension is detected. */
typedef struct Plugin {
  void* library;
  Q24AbiVersionFn abi;
  Q24IdentificationFn identification;
  Q24GetExtensionFn extension;
  Q24GetPlugInVersionFn version;
  Q24ExecuteFn execute;
  Q24DescriptionFn description;
} Plugin;

static Plugin load(const char* path) {
  Plugin p;
  memset(&p, 0, sizeof p);
  /* RTLD_NOW resolves every undefined symbol at load, so a plug-in with an unresolved reference
     fails here; a load failure ends the whole test with status 1. */
  p.library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!p.library) {
    fprintf(stderr, "%s\n", dlerror());
    exit(1);
  }
  *(void**)&p.abi = dlsym(p.library, "QPI_AbiVersion");
  *(void**)&p.identification = dlsym(p.library, "QPI_Identification");
  *(void**)&p.extension = dlsym(p.library, "QPI_GetExtension");
  *(void**)&p.version = dlsym(p.library, "QPI_GetPlugInVersion");
  *(void**)&p.execute = dlsym(p.library, "QPI_Execute");
  *(void**)&p.description = dlsym(p.library, "QPI_Description");
  /* The pointers are filled through a void** cast because ISO C has no conversion from the object
     pointer dlsym returns to a function pointer. */
  return p;
}

/* A page of its own: a 3-channel plane with stored rows padded to 4. */
static Q24Plane makePlane(int32_t width, int32_t height, uint8_t b, uint8_t g, uint8_t r) {
  Q24Plane p;
  memset(&p, 0, sizeof p);
  p.width = width;
  p.height = height;
  p.channels = 3;
  /* The stride rounds a row of 3-byte pixels up to a multiple of 4: width 2 gives 6, stored as 8;
     width 3 gives 9, stored as 12. */
  p.stride = (width * 3 + 3) / 4 * 4;
  /* calloc leaves the padding bytes zero. */
  p.pixels = calloc((size_t)p.stride * (size_t)height, 1);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      /* Rows are reached through q24_plane_row rather than y * stride, so whatever row order the
         plane's layout gives is followed. */
      uint8_t* px = q24_plane_row(&p, y) + 3 * x;
      /* Byte 0 of a pixel is b, byte 2 is r. */
      px[0] = b;
      px[1] = g;
      px[2] = r;
    }
  return p;
}

/* What the host saw: the requests, and the frames of the sequence request
 * 4 made, starting with its one blank frame. */
static uint32_t requests[64];
/* Only the first 64 codes are kept; main resets the count so that requests[0] is the fade
   plug-in's first request. */
static int requestCount = 0;
static Q24Plane frames[16];
static int32_t frameDelays[16];
static int frameCount = 0;

/* A deep copy is needed because the fade sample reuses one buffer for every blend and frees it
   before returning. */
static Q24Plane copyOf(const Q24Plane* p) {
  Q24Plane copy = *p;
  copy.pixels = malloc(q24_plane_bytes(p));
  memcpy(copy.pixels, p->pixels, q24_plane_bytes(p));
  return copy;
}

/* Stands in for the host: every code is recorded, only two are acted on, and every other code,
   unknown ones included, gets 1 without effect. */
static int32_t host(Q24HostRecord* record, uint32_t code) {
  if (requestCount < 64) requests[requestCount++] = code;
  if (code == Q24_REQUEST_NEW_SEQUENCE_PAGE) {
    /* A new page of the new-image background (40, 50, 60). */
    record->image = makePlane(record->new_width, record->new_height, 40, 50, 60);
    /* A new sequence page forgets any earlier frames and starts again from its one blank frame,
       with a delay of 10. */
    frames[0] = copyOf(&record->image);
    frameDelays[0] = 10;
    frameCount = 1;
  }
  if (code == Q24_REQUEST_INSERT_FRAME) {
    const int32_t at = record->frame_index;
    /* Refused when full, when the index is outside 0..frameCount (frameCount itself appends), or
       when the frame is not 3-channel. */
    if (frameCount == 16 || at < 0 || at > frameCount || record->frame.channels != 3) return 0;
    /* Frames from the index on move up one. The fade sample inserts blend k at index k, so the
       blank frame moves from index 0 to index 9. */
    for (int i = frameCount; i > at; --i) {
      frames[i] = frames[i - 1];
      frameDelays[i] = frameDelays[i - 1];
    }
    frames[at] = copyOf(&record->frame);
    frameDelays[at] = record->frame_delay_cs;
    ++frameCount;
  }
  record->has_sequence = frameCount > 0;
  record->sequence_frames = frameCount;
  return 1;
}

/* Starts from a zeroed record, so every plane but the image is null. */
static Q24HostRecord recordFor(Q24Plane image) {
  Q24HostRecord r;
  memset(&r, 0, sizeof r);
  r.struct_size = sizeof r;
  r.abi_version = Q24_PLUGIN_ABI_VERSION;
  r.page_open = 1;
  r.image = image;
  return r;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;

  Plugin invert = load(argv[1]);
  CHECK(invert.abi && invert.abi() == Q24_PLUGIN_ABI_VERSION);
  CHECK(invert.identification && strcmp(invert.identification(), "Invert image") == 0);
  /* The invert sample exports no QPI_GetExtension. */
  CHECK(!invert.extension);
  CHECK(invert.version && invert.version() == Q24_PLUGIN_VERSION_IMAGE);
  char text[Q24_DESCRIPTION_SIZE];
  /* Zeroed, so strchr stops inside the buffer even if the plug-in writes less. */
  memset(text, 0, sizeof text);
  invert.description(text);
  CHECK(strchr(text, '\n') != NULL);
  CHECK(strncmp(text + Q24_DESCRIPTION_URL_OFFSET, "https://", 8) == 0);
  Q24HostRecord record = recordFor(makePlane(2, 2, 10, 20, 30));
  CHECK(invert.execute(&record, host) == 1);
  for (int32_t y = 0; y < 2; ++y) {
    const uint8_t* px = q24_plane_row(&record.image, y);
    /* 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225; px[3] is the second pixel's first byte, not
       padding. */
    CHECK(px[0] == 245 && px[1] == 235 && px[2] == 225 && px[3] == 245);
  }
  CHECK(requestCount == 2 && requests[0] == Q24_REQUEST_SAVE_UNDO &&
        requests[1] == Q24_REQUEST_COMMIT);
  /* A closed page makes invert return 0 before any request. */
  record.page_open = 0;
  CHECK(invert.execute(&record, host) == 0);

  Plugin fade = load(argv[2]);
  CHECK(fade.abi && fade.abi() == Q24_PLUGIN_ABI_VERSION);
  CHECK(fade.extension && fade.extension() == Q24_EXTENSION_TRANSITION);
  CHECK(fade.version && fade.version() == Q24_PLUGIN_VERSION_VIDEO);
  requestCount = 0;
  /* A 3 x 2 page with a 12-byte stride. */
  record = recordFor(makePlane(3, 2, 140, 150, 160));
  CHECK(fade.execute(&record, host) == 1);
  CHECK(requests[0] == Q24_REQUEST_NEW_SEQUENCE_PAGE);
  /* Nine blends plus the blank frame. */
  CHECK(frameCount == 10);
  if (frameCount == 10) {
    /* From the image to the background (40, 50, 60) the new page holds. */
    const uint8_t* first = q24_plane_row(&frames[0], 0);
    const uint8_t* second = q24_plane_row(&frames[1], 1);
    const uint8_t* last = q24_plane_row(&frames[9], 1);
    CHECK(first[0] == 140 && first[1] == 150 && first[2] == 160);
    /* Blend k = 1 of 9 steps: (140 * 8 + 40 + 4) / 9 = 1164 / 9 = 129, and likewise 139 and 149. */
    CHECK(second[0] == 129 && second[1] == 139 && second[2] == 149);
    /* Index 9 is the host's blank frame, pushed to the end by the nine insertions. */
    CHECK(last[0] == 40 && last[1] == 50 && last[2] == 60);
    /* Indices 0 and 8 are the first and last blends, each given the plug-in's delay of 10. */
    CHECK(frameDelays[0] == 10 && frameDelays[8] == 10);
  }
  if (failures == 0) puts("sample_test: all passed");
  return failures == 0 ? 0 : 1;
}
