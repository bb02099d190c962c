/*
 * Low-level helpers for the runner channel. Fd owns one descriptor and closes it when it is
 * replaced. sendMessage and receiveMessage pass one message over a socket, together with up to
 * four descriptors in an SCM_RIGHTS block. makeSegment creates a memfd whose size is sealed, and
 * segmentSize accepts only a descriptor with that shrink seal. writeFully and readFully copy bytes
 * at offsets, and sealWrites freezes the contents.
 */
#include "core/plugins/RunnerChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace q24::runner {
namespace {

// Caps the descriptors in one message and sets the size of the control buffer on both the sending
// and the receiving side.
constexpr int kMaxFds = 4;

}  // namespace

// Takes the other descriptor and closes the one held before.
Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

int Fd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// Closes only a valid descriptor, so resetting an empty Fd closes nothing.
void Fd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

// A count outside 0..4 fails before the buffer is touched. Only a send of the full size counts as
// success, and EINTR is retried. MSG_NOSIGNAL makes a closed peer give an error instead of
// SIGPIPE.
bool sendMessage(int socket, const void* data, std::size_t size, const int* fds, int fdCount) {
  if (fdCount < 0 || fdCount > kMaxFds) return false;
  iovec io{const_cast<void*>(data), size};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFds)] = {};
  if (fdCount > 0) {
    msg.msg_control = control;
    // The control length covers only the descriptors in use, not all four slots.
    msg.msg_controllen = CMSG_SPACE(sizeof(int) * std::size_t(fdCount));
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * std::size_t(fdCount));
    std::memcpy(CMSG_DATA(c), fds, sizeof(int) * std::size_t(fdCount));
  }
  for (;;) {
    const ssize_t sent = ::sendmsg(socket, &msg, MSG_NOSIGNAL);
    if (sent == ssize_t(size)) return true;
    if (sent < 0 && errno == EINTR) continue;
    return false;
  }
}

ReceiveStatus receiveMessage(int socket, Received& out, int timeoutMs) {
  // Clearing out first means no bytes or descriptors are left over from an earlier call on any
  // return path.
  out = Received{};
  pollfd p{socket, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready > 0) break;
    if (ready == 0) return ReceiveStatus::Timeout;
    if (errno != EINTR) return ReceiveStatus::Failed;
  }
  // One byte beyond kMaxMessage lets an oversized message show itself as got > kMaxMessage, which
  // marks it truncated.
  out.bytes.resize(kMaxMessage + 1);
  iovec io{out.bytes.data(), out.bytes.size()};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFds)] = {};
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t got;
  do {
    // MSG_CMSG_CLOEXEC sets close-on-exec on each descriptor received.
    got = ::recvmsg(socket, &msg, MSG_CMSG_CLOEXEC);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return ReceiveStatus::Failed;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < n; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
      // Each descriptor goes into an Fd, even when the message turns out truncated, so it closes
      // together with out.
      out.fds.emplace_back(fd);
    }
  }
  // Zero bytes and no descriptors means the peer closed; a zero-byte message that carries
  // descriptors still counts as a message.
  if (got == 0 && out.fds.empty()) return ReceiveStatus::Closed;
  out.truncated = (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || std::size_t(got) > kMaxMessage;
  out.bytes.resize(std::size_t(got));
  return ReceiveStatus::Message;
}

Fd makeSegment(const char* name, std::uint64_t size) {
  // Zero is refused, and so is any size off_t cannot hold. The sealed sizes cannot change after
  // ftruncate.
  if (size == 0 || size > std::uint64_t(LLONG_MAX)) return Fd();
  Fd fd(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd.valid()) return fd;
  if (::ftruncate(fd.get(), off_t(size)) != 0 ||
      ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0)
    return Fd();
  return fd;
}

bool segmentSize(int fd, std::uint64_t& size) {
  const int seals = ::fcntl(fd, F_GET_SEALS);
  // Without the shrink seal, the file could become smaller than the fstat size read below.
  if (seals < 0 || !(seals & F_SEAL_SHRINK)) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  size = std::uint64_t(st.st_size);
  return true;
}

namespace {

// pread or pwrite until `size` bytes are done.
template <typename Call>
bool whole(Call call, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = call(done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A zero return, such as reading past the end, fails instead of looping forever.
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

bool writeFully(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  return whole([&](std::size_t at, std::size_t n,
                   off_t where) { return ::pwrite(fd, bytes + at, n, where); },
               size, offset);
}

bool readFully(int fd, void* data, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<char*>(data);
  return whole(
      [&](std::size_t at, std::size_t n, off_t where) { return ::pread(fd, bytes + at, n, where); },
      size, offset);
}

bool sealWrites(int fd) {
  // F_SEAL_SEAL also stops any further seals from being added or changed.
  return ::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) == 0;
}

bool writesSealed(int fd) {
  const int seals = ::fcntl(fd, F_GET_SEALS);
  return seals >= 0 && (seals & F_SEAL_WRITE);
}

}  // namespace q24::runner
