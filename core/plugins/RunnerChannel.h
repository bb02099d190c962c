#pragma once

// Datagrams with descriptors over the runner's socket pair, and the memfd
// segments the planes travel in. Plain C++ without Qt (the runner uses it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <cstring>

#include "core/plugins/RunnerProtocol.h"

namespace q24::runner {

// An owned descriptor, closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

struct Received {
  std::vector<std::byte> bytes;
  std::vector<Fd> fds;
  bool truncated = false;  // the datagram or its descriptors did not fit
};

enum class ReceiveStatus { Message, Closed, Timeout, Failed };

// One datagram with up to `fdCount` descriptors (at most 4).
bool sendMessage(int socket, const void* data, std::size_t size, const int* fds = nullptr,
                 int fdCount = 0);
// Waits up to `timeoutMs` (-1: without limit) for one datagram. Descriptors
// arrive close-on-exec.
ReceiveStatus receiveMessage(int socket, Received& out, int timeoutMs);

// Reads a received datagram as a T: only when it has exactly T's size and
// T's header.
template <typename T>
bool readAs(const Received& r, T& out) {
  if (r.truncated || r.bytes.size() != sizeof(T)) return false;
  Header header;
  std::memcpy(&header, r.bytes.data(), sizeof header);
  if (header.magic != kMagic || header.type != T{}.header.type) return false;
  std::memcpy(&out, r.bytes.data(), sizeof(T));
  return true;
}

// A memfd of `size` bytes that cannot shrink or grow (so a mapping of it
// never faults past its end), or an invalid Fd.
Fd makeSegment(const char* name, std::uint64_t size);
// Whether `fd` is a segment that can no longer shrink, and its size.
bool segmentSize(int fd, std::uint64_t& size);
// The whole of `size` bytes written at, or read from, `offset` of a file.
bool writeFully(int fd, const void* data, std::size_t size, std::uint64_t offset);
bool readFully(int fd, void* data, std::size_t size, std::uint64_t offset);
// Seals a filled segment against writing too.
bool sealWrites(int fd);
// Whether no one can write to `fd` any more.
bool writesSealed(int fd);

}  // namespace q24::runner
