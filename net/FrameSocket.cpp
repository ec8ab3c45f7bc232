/*
 * Carries frames over TCP with every wait bounded by a deadline. Connect resolves the address and
 * tries each result in turn. The FrameSocket constructor makes the socket non-blocking and turns
 * off send delay, so sends and reads loop over non-blocking calls and fall back to poll until the
 * deadline. Receive reads a fixed-size header and then exactly the body length it decodes, both by
 * one deadline. TcpListener binds and listens, and FileHandle closes each descriptor it owns once.
 */
#include "net/FrameSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace ox::net {

namespace {

using Clock = std::chrono::steady_clock;

// With error 0 the message stays bare; otherwise the system's text for the error is appended after
// a colon.
[[noreturn]] void Fail(const std::string& what, int error = 0) {
  throw ESocketConnectionError(error == 0 ? what : what + ": " + std::strerror(error));
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  // The result is clamped to 0 through 2^30 ms, so poll's int timeout never overflows and a passed
  // deadline polls without waiting.
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// Waits for events on fd until the deadline; false when the time ran out or cancelFd
// (when not -1) became readable.
bool PollUntil(int fd, short events, Clock::time_point deadline, int cancelFd = -1) {
  for (;;) {
    pollfd p[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    const int n = ::poll(p, cancelFd >= 0 ? 2 : 1, RemainingMs(deadline));
    // With one entry, p[1].revents keeps its initial 0 and any event gives true; with two, a
    // readable cancelFd gives false even when fd is also ready.
    if (n > 0) return p[1].revents == 0;
    if (n == 0) return false;
    // EINTR loops again, and the remaining time is recomputed from the fixed deadline.
    if (errno != EINTR) Fail("Socket wait failed", errno);
  }
}

void SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) Fail("Socket setup failed", errno);
}

struct AddrInfoFree {
  void operator()(addrinfo* info) const { ::freeaddrinfo(info); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoFree>;

AddrInfoPtr Resolve(const std::string& address, int port, bool passive) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  // The range check short-circuits, so a port of 70000 fails as "Cannot resolve host:70000"
  // without calling getaddrinfo.
  if (port < 0 || port > 65535 ||
      ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    Fail("Cannot resolve " + address + ":" + service);
  return AddrInfoPtr(found);
}

// Starts a connection to one address and waits for it within the deadline.
std::optional<FileHandle> TryConnect(const addrinfo& a, Clock::time_point deadline, int& error) {
  FileHandle fd(::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol));
  if (!fd.valid()) {
    error = errno;
    return std::nullopt;
  }
  // A non-blocking connect can finish at once; otherwise only EINPROGRESS means to wait for
  // writability.
  if (::connect(fd.get(), a.ai_addr, a.ai_addrlen) == 0) return fd;
  if (errno != EINPROGRESS) {
    error = errno;
    return std::nullopt;
  }
  if (!PollUntil(fd.get(), POLLOUT, deadline)) {
    error = ETIMEDOUT;
    return std::nullopt;
  }
  socklen_t size = sizeof(error);
  // Writability only says the attempt ended; SO_ERROR holds its outcome, 0 for success, and is
  // read into error.
  if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  if (error != 0) return std::nullopt;
  return fd;
}

}  // namespace

// The moved-from handle is left at -1, so its destructor closes nothing.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The self-move check keeps this from closing the descriptor it is about to keep.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FrameSocket::FrameSocket(FileHandle socket) : socket_(std::move(socket)) {
  SetNonBlocking(fd());
  const int on = 1;
  ::setsockopt(fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

FrameSocket FrameSocket::Connect(const std::string& address, int port, Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  const AddrInfoPtr found = Resolve(address, port, false);
  int error = 0;
  // Every address shares the one deadline, and error keeps the code of the latest failure for the
  // message.
  for (const addrinfo* a = found.get(); a != nullptr; a = a->ai_next)
    if (std::optional<FileHandle> fd = TryConnect(*a, deadline, error))
      return FrameSocket(std::move(*fd));
  Fail("Cannot connect to " + address + ":" + std::to_string(port), error);
}

void FrameSocket::SendRaw(std::string_view bytes, Millis timeout) const {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a signal.
    const ssize_t n = ::send(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Fail("Send failed", errno);
    // A zero return or a full buffer waits for room; the deadline is set once, so the whole
    // message must go within one timeout.
    if (!PollUntil(fd(), POLLOUT, deadline)) Fail("Send timed out");
  }
}

void FrameSocket::Send(FrameKind kind, std::string_view body, Millis timeout) const {
  SendRaw(EncodeFrame(kind, body), timeout);
}

bool FrameSocket::WaitReadable(Millis wait, int cancelFd) const {
  pollfd p[2] = {{fd(), POLLIN, 0}, {cancelFd, POLLIN, 0}};
  const int count = cancelFd >= 0 ? 2 : 1;
  // A negative wait becomes poll's -1, which waits without end; other waits are capped at 2^30 ms.
  const int ms =
      wait.count() < 0 ? -1 : static_cast<int>(std::min<long long>(wait.count(), 1 << 30));
  for (;;) {
    const int n = ::poll(p, static_cast<nfds_t>(count), ms);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Socket wait failed", errno);
    // The cancel descriptor wins over data that is ready at the same time.
    if (count == 2 && p[1].revents != 0) return false;
    // A peer's close also shows as readable, so it gives true.
    return n > 0;
  }
}

FrameSocket::ReadEnd FrameSocket::ReadExact(char* out, std::size_t size, Clock::time_point deadline,
                                            bool atFrameStart, int cancelFd) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::recv(fd(), out + done, size - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) {
      // A close counts as a clean end only before the first header byte; a close at any later byte
      // is a truncated frame.
      if (atFrameStart && done == 0) return ReadEnd::ClosedAtStart;
      throw EWireError("Truncated frame: the connection ended inside it");
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) Fail("Receive failed", errno);
    // A readable cancelFd makes PollUntil return false, which is reported as a timeout.
    if (!PollUntil(fd(), POLLIN, deadline, cancelFd)) Fail("Receive timed out");
  }
  return ReadEnd::Complete;
}

std::optional<FrameSocket::Frame> FrameSocket::Receive(std::size_t maxBody, Millis timeout,
                                                       int cancelFd) const {
  const Clock::time_point deadline = Clock::now() + timeout;
  const std::optional<FrameHeader> h = ReceiveHeader(maxBody, deadline, cancelFd);
  if (!h) return std::nullopt;
  // The header and the body share the deadline set here.
  return Frame{h->kind, ReceiveBody(h->length, deadline, cancelFd)};
}

std::optional<FrameHeader> FrameSocket::ReceiveHeader(std::size_t maxBody, Deadline deadline,
                                                      int cancelFd) const {
  char header[kFrameHeaderSize];
  if (ReadExact(header, sizeof(header), deadline, true, cancelFd) == ReadEnd::ClosedAtStart)
    return std::nullopt;
  return DecodeFrameHeader(std::string_view(header, sizeof(header)), maxBody);
}

std::string FrameSocket::ReceiveBody(std::size_t length, Deadline deadline, int cancelFd) const {
  // atFrameStart is false, so any close inside the body raises; a length of 0 reads nothing.
  std::string body(length, '\0');
  ReadExact(body.data(), body.size(), deadline, false, cancelFd);
  return body;
}

bool FrameSocket::PeerGone() const {
  pollfd p{fd(), POLLIN | POLLRDHUP, 0};
  int n = 0;
  do
    n = ::poll(&p, 1, 0);
  while (n < 0 && errno == EINTR);
  // The poll does not wait; data, a half-close (POLLRDHUP), an error event or a failed poll all
  // make the result non-zero.
  return n != 0;
}

std::string FrameSocket::PeerAddress() const {
  sockaddr_storage peer{};
  socklen_t size = sizeof(peer);
  char text[INET6_ADDRSTRLEN] = {};
  if (::getpeername(fd(), reinterpret_cast<sockaddr*>(&peer), &size) != 0) return {};
  // Any family other than IPv6 is read as IPv4.
  const void* address =
      peer.ss_family == AF_INET6
          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr)
          : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&peer)->sin_addr);
  return ::inet_ntop(peer.ss_family, address, text, sizeof(text)) ? text : "";
}

void FrameSocket::ShutdownSend() const {
  ::shutdown(fd(), SHUT_WR);
}

TcpListener::TcpListener(const std::string& address, int port) {
  const AddrInfoPtr found = Resolve(address, port, true);
  // Only the first resolved address is bound.
  const addrinfo& a = *found;
  socket_ = FileHandle(::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket_.valid()) Fail("Cannot open a socket", errno);
  // SO_REUSEADDR lets the port be bound again while old connections linger in TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  if (::bind(fd(), a.ai_addr, a.ai_addrlen) != 0)
    Fail("Cannot listen on " + address + ":" + std::to_string(port), errno);
  if (::listen(fd(), SOMAXCONN) != 0) Fail("Cannot listen", errno);
  sockaddr_storage bound{};
  socklen_t size = sizeof(bound);
  ::getsockname(fd(), reinterpret_cast<sockaddr*>(&bound), &size);
  // The port is read back from the bound socket, so with port 0 Port() reports the one the system
  // chose.
  port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

std::optional<FileHandle> TcpListener::Accept() const {
  // The listener is non-blocking, so with no connection waiting accept4 fails with EAGAIN and this
  // returns nothing.
  const int fd = ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return FileHandle(fd);
}

}  // namespace ox::net
