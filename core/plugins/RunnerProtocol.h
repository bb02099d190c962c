#pragma once

// The messages between the program and q24_plugin_runner, the helper process
// that loads plug-in libraries. Plain C++ without Qt: the runner includes it
// too. Every message is one datagram of a SOCK_SEQPACKET socket pair (the
// runner's end is its descriptor 3), a fixed-size record starting with its
// type; descriptors travel beside it as SCM_RIGHTS. The program trusts none
// of it: sizes, types, values and descriptors are checked before use.
//
// The runner is started as "q24_plugin_runner list PATH..." (one ListEntry
// per path, each after a ListBegin), "q24_plugin_runner describe PATH" (one
// Description) or "q24_plugin_runner run PATH" (below).
//
// A run: the runner sends Ready with what it found; the program answers Start
// with the page's segment (a memfd; see RecordLayout) or Stop. The runner
// maps the segment, builds the host record over it and calls QPI_Execute;
// each request is a Request (a frame for 6 and 7 in a memfd of its own)
// answered by a Reply (a new segment after 3, 4 and 5; the frame's memfd
// after 8). QPI_Execute's end is Done; the program then copies the segment's
// writable planes back into the page.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace q24::runner {

inline constexpr int kSocketFd = 3;
inline constexpr std::uint32_t kMagic = 0x51323450;  // "Q24P"

enum class MessageType : std::uint32_t {
  ListBegin = 1,
  ListEntry = 2,
  Description = 3,
  Ready = 4,
  Start = 5,
  Stop = 6,
  Request = 7,
  Reply = 8,
  Done = 9,
};

struct Header {
  std::uint32_t magic = kMagic;
  MessageType type{};
};

// What listing found in one file.
enum class ListStatus : std::uint32_t {
  Listed = 0,
  NotLoaded = 1,         // dlopen failed
  NoIdentification = 2,  // QPI_Identification missing or null
  NoAbiVersion = 3,      // QPI_AbiVersion missing
};

struct ListBegin {
  Header header{kMagic, MessageType::ListBegin};
  std::uint32_t index = 0;
};

struct ListEntry {
  Header header{kMagic, MessageType::ListEntry};
  std::uint32_t index = 0;
  ListStatus status = ListStatus::Listed;
  std::uint32_t abiVersion = 0;
  std::int32_t hasExtension = 0;
  std::int32_t extension = 0;
  std::int32_t reserved = 0;
  char identification[256] = {};  // cut to 255 bytes, zero-terminated
};

struct Description {
  Header header{kMagic, MessageType::Description};
  std::int32_t found = 0;  // 0: no QPI_Description or the library did not load
  std::int32_t reserved = 0;
  char buffer[2176] = {};
};

struct Ready {
  Header header{kMagic, MessageType::Ready};
  std::int32_t loaded = 0;  // the library loaded
  std::int32_t hasVersion = 0;
  std::int32_t version = 0;
  std::int32_t hasExecute = 0;
};

// Where a plane lies in a segment; offset 0 with width 0 means absent.
struct PlaneSlot {
  std::uint64_t offset = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  std::int32_t channels = 0;
  std::uint32_t flags = 0;  // 1: read-only
  std::uint32_t reserved = 0;
};

enum PlaneIndex : int { kImage, kBackup, kMask, kWeight, kContour, kTile, kTexture, kPlaneCount };

// The host record's program-owned fields, and the segment's layout. The
// segment holds the planes and then the selection points; everything from
// readOnlyOffset (a page boundary) on is mapped read-only.
struct RecordLayout {
  std::uint64_t segmentSize = 0;
  std::uint64_t readOnlyOffset = 0;
  PlaneSlot planes[kPlaneCount];
  std::int32_t pageOpen = 0;
  std::int32_t selectionActive = 0;
  std::int32_t selectionPoints = 0;
  std::int32_t reserved0 = 0;
  std::uint64_t selectionOffset = 0;
  std::int32_t selectionRect[4] = {};
  std::int32_t maskBounds[4] = {};
  std::int32_t newWidth = 0;  // what the record starts with
  std::int32_t newHeight = 0;
  std::int32_t hasSequence = 0;
  std::int32_t sequenceFrames = 0;
};

// The program's answer to Ready. With a segment (one descriptor) the run
// goes on; `run` 0 tells the runner to quit without calling QPI_Execute.
struct Start {
  Header header{kMagic, MessageType::Start};
  std::int32_t run = 0;
  std::int32_t reserved = 0;
  RecordLayout layout;
};

// A frame passed with a request or a reply: its memfd holds `plane` at
// plane.offset.
struct Request {
  Header header{kMagic, MessageType::Request};
  std::uint32_t code = 0;
  std::int32_t newWidth = 0;
  std::int32_t newHeight = 0;
  std::int32_t frameIndex = 0;
  std::int32_t frameDelayCs = 0;
  std::int32_t hasFrame = 0;  // 6, 7: one descriptor follows
  PlaneSlot frame;
};

struct Reply {
  Header header{kMagic, MessageType::Reply};
  std::int32_t result = 0;
  std::int32_t newSegment = 0;  // one descriptor: the segment to map instead
  std::int32_t hasFrame = 0;    // one descriptor: request 8's frame, read-only
  std::int32_t clearFrame = 0;  // request 9: the record's frame zeroed
  PlaneSlot frame;
  RecordLayout layout;
};

struct Done {
  Header header{kMagic, MessageType::Done};
  std::int32_t result = 0;
  std::int32_t reserved = 0;
};

template <typename T>
inline constexpr bool kWireRecord = std::is_trivially_copyable_v<T>&& std::is_standard_layout_v<T>;
static_assert(kWireRecord<ListEntry> && kWireRecord<Description> && kWireRecord<Ready> &&
              kWireRecord<Start> && kWireRecord<Request> && kWireRecord<Reply> &&
              kWireRecord<Done>);

// The largest message either side sends.
inline constexpr std::size_t kMaxMessage = sizeof(Description) > sizeof(Reply) ? sizeof(Description)
                                                                               : sizeof(Reply);

}  // namespace q24::runner
