#include "outside/appserver/ServerDaemon.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/AsciiText.h"

namespace ox::appserver {

namespace {

using net::FrameKind;
using net::FrameSocket;
using net::Millis;
using Clock = std::chrono::steady_clock;

// How long a refused client is given, in all, to read the Error before the socket
// closes.
constexpr Millis kLinger{1000};
constexpr std::size_t kLingerBytes = 1u << 20;
// How long a new client waits for a connection to end its call when all are busy.
constexpr Millis kBusyWait{250};

std::string ErrorBody(std::int64_t id, const std::string& className, const std::string& message) {
  return net::EncodeError({id, className, message});
}

}  // namespace

// One client's connection as the acceptor sees it. The lock guards the state that the
// acceptor reads to close an idle connection while its own thread may be starting a
// frame, and keeps the socket open while the acceptor shuts it down.
struct ServerDaemon::Connection {
  std::thread thread;
  std::string address;
  std::atomic<bool> done{false};

  std::mutex lock;
  int fd = -1;           // -1 once the thread closes the socket
  bool busy = false;       // a frame begun or a call being answered
  bool answering = false;  // a whole frame received: idle again once its answer leaves
  bool closing = false;  // closed by the acceptor to make room
  Clock::time_point idleSince = Clock::now();

  // Marks the start of a frame; false when the acceptor closed the connection.
  bool Begin() {
    const std::lock_guard guard(lock);
    busy = !closing;
    return busy;
  }
  // Marks a whole frame received, now being answered.
  void Answering() {
    const std::lock_guard guard(lock);
    answering = true;
  }
  void End() {
    const std::lock_guard guard(lock);
    busy = answering = false;
    idleSince = Clock::now();
  }
  bool IsAnswering() {
    const std::lock_guard guard(lock);
    return answering && !closing;
  }
  // Shuts the socket down when the connection is idle; its thread then ends.
  bool CloseIfIdle() {
    const std::lock_guard guard(lock);
    if (busy || closing || fd < 0) return false;
    closing = true;
    ::shutdown(fd, SHUT_RDWR);
    return true;
  }
  bool Counts() {
    const std::lock_guard guard(lock);
    return !closing && !done;
  }
};

// The budget of frame bytes in flight, shared by every connection.
class ServerDaemon::InFlight {
 public:
  explicit InFlight(std::size_t limit) : limit_(limit) {}

  // Takes `bytes` of the budget, waiting until the deadline; false when no room came.
  bool Take(std::size_t bytes, Clock::time_point deadline) {
    std::unique_lock guard(lock_);
    if (!freed_.wait_until(guard, deadline, [&] { return used_ + bytes <= limit_; })) return false;
    used_ += bytes;
    return true;
  }
  void Give(std::size_t bytes) {
    {
      const std::lock_guard guard(lock_);
      used_ -= bytes;
    }
    freed_.notify_all();
  }

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
  std::mutex lock_;
  std::condition_variable freed_;
};

ServerDaemon::ServerDaemon(DaemonOptions options, std::string objectName, ObjectFactory factory,
                           ArgumentsBack argumentsBack)
    : options_(std::move(options)),
      objectName_(std::move(objectName)),
      factory_(std::move(factory)),
      argumentsBack_(std::move(argumentsBack)),
      inFlight_(std::make_unique<InFlight>(options_.maxBytesInFlight)) {}

ServerDaemon::~ServerDaemon() {
  Stop();
}

void ServerDaemon::Start() {
  if (acceptor_.joinable()) return;
  stop_ = net::FileHandle(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!stop_.valid()) throw ESocketConnectionError("Cannot create the stop event");
  listener_ = std::make_unique<net::TcpListener>(options_.address, options_.port);
  acceptor_ = std::thread([this] { Accept(); });
}

int ServerDaemon::Port() const {
  return listener_ ? listener_->Port() : 0;
}

void ServerDaemon::Stop() {
  if (!acceptor_.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(stop_.get(), &one, sizeof(one));
  acceptor_.join();
  listener_.reset();
}

void ServerDaemon::ReapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    it = connections_.erase(it);
  }
}

bool ServerDaemon::MakeRoom(const std::string& address) {
  // The connection idle the longest among those that `counts`; nullptr when none is.
  const auto longestIdle = [this](auto counts) {
    Connection* oldest = nullptr;
    Clock::time_point since = Clock::time_point::max();
    for (Connection& c : connections_) {
      if (!counts(c)) continue;
      const std::lock_guard guard(c.lock);
      if (!c.busy && !c.closing && c.fd >= 0 && c.idleSince < since) {
        since = c.idleSince;
        oldest = &c;
      }
    }
    return oldest;
  };
  // A connection answering a whole call is idle again once its answer has left: when no
  // connection is idle but one is answering, wait a moment for it before refusing. One
  // still receiving a frame (a trickling client) is no reason to wait.
  const auto answering = [this](auto counts) {
    for (Connection& c : connections_)
      if (counts(c) && c.IsAnswering()) return true;
    return false;
  };
  const Clock::time_point giveUp = Clock::now() + kBusyWait;
  const auto fits = [&](auto counts, std::size_t limit) {
    for (;;) {
      std::size_t used = 0;
      for (Connection& c : connections_)
        used += counts(c) && c.Counts() ? 1 : 0;
      if (used < limit) return true;
      if (Connection* idle = longestIdle(counts)) {
        idle->CloseIfIdle();
        continue;
      }
      if (!answering(counts) || Clock::now() >= giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  return fits([&](const Connection& c) { return c.address == address; }, options_.maxPerAddress) &&
         fits([](const Connection&) { return true; }, options_.maxConnections);
}

void ServerDaemon::Accept() {
  for (;;) {
    pollfd p[2] = {{listener_->fd(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
    if (p[1].revents != 0) break;
    ReapFinished();
    std::optional<net::FileHandle> socket = listener_->Accept();
    if (!socket) {
      // Out of descriptors or memory: pause instead of spinning on a ready listener.
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ::poll(&p[1], 1, 100);
      continue;
    }
    try {
      auto frames = std::make_unique<FrameSocket>(std::move(*socket));
      const std::string address = frames->PeerAddress();
      if (!MakeRoom(address)) {
        frames->Send(FrameKind::Error, ErrorBody(0, "EWireError", "Server busy"), kLinger);
        continue;
      }
      Connection& connection = connections_.emplace_back();
      connection.address = address;
      connection.fd = frames->fd();
      connection.thread = std::thread([this, &connection, frames = std::move(frames)]() mutable {
        Serve(connection, std::move(frames));
        connection.done = true;
      });
    } catch (const Exception&) {
      // The socket could not be set up or the refusal not sent: it is closed.
    }
  }
  for (Connection& connection : connections_)
    connection.thread.join();
  connections_.clear();
}

void ServerDaemon::Serve(Connection& connection, std::unique_ptr<FrameSocket> socket) {
  try {
    try {
      Converse(connection, *socket);
    } catch (const net::EWireError& error) {
      Refuse(*socket, error.Message());
    } catch (const ESocketConnectionError& error) {
      Refuse(*socket, error.Message());
    }
  } catch (const std::exception&) {
    // The refusal could not be sent, or memory ran out: just close.
  }
  const std::lock_guard guard(connection.lock);
  connection.fd = -1;
  socket.reset();
}

void ServerDaemon::Converse(Connection& connection, const FrameSocket& socket) {
  const net::WireLimits limits;
  Millis wait = options_.ioTimeout;  // for the Hello, then between calls
  DispatchPtr served;
  while (socket.WaitReadable(wait, stop_.get())) {
    if (!connection.Begin()) return;
    const Clock::time_point deadline = Clock::now() + options_.ioTimeout;
    const std::optional<net::FrameHeader> header =
        socket.ReceiveHeader(options_.maxFrame, deadline, stop_.get());
    if (!header) return;
    if (!inFlight_->Take(header->length, deadline)) throw net::EWireError("Server busy");
    struct Release {
      InFlight& budget;
      std::size_t bytes;
      ~Release() { budget.Give(bytes); }
    } release{*inFlight_, header->length};
    const std::string body = socket.ReceiveBody(header->length, deadline, stop_.get());
    if (!served) {
      if (header->kind != FrameKind::Hello) throw net::EWireError("Expected a Hello");
      const std::string name = net::DecodeName(body, limits);
      if (!SameTextAscii(name, objectName_))
        return Refuse(socket, "Invalid class string: no server object " + name);
      served = factory_();
      wait = options_.idleTimeout;
      // Idle before the Welcome leaves, so that a client holding it is never taken for
      // one in mid-call; closing it now loses no call.
      connection.End();
      socket.Send(FrameKind::Welcome, net::EncodeName(objectName_), options_.ioTimeout);
      continue;
    }
    if (header->kind != FrameKind::Call) throw net::EWireError("Expected a Call");
    connection.Answering();
    Answer(socket, *served, net::DecodeCall(body, limits));
    connection.End();
  }
}

void ServerDaemon::Answer(const FrameSocket& socket, DispatchObject& object,
                          net::CallMessage call) {
  std::string body;
  FrameKind kind = FrameKind::Reply;
  try {
    Variant result = object.Invoke(call.name, call.kind, call.args);
    // Arguments the method does not write go back as none: the caller keeps its own.
    if (argumentsBack_ && !argumentsBack_(call.name)) call.args.clear();
    body = net::EncodeReply({call.id, std::move(result), std::move(call.args)});
  } catch (const Exception& error) {
    kind = FrameKind::Error;
    body = ErrorBody(call.id, error.ClassName(), error.Message());
  } catch (const std::exception& error) {
    kind = FrameKind::Error;
    body = ErrorBody(call.id, "Exception", error.what());
  }
  socket.Send(kind, body, options_.ioTimeout);
}

void ServerDaemon::Refuse(const FrameSocket& socket, const std::string& message) const {
  socket.Send(FrameKind::Error, ErrorBody(0, "EWireError", message), kLinger);
  socket.ShutdownSend();
  // Reading what the client still sends keeps the close from resetting the connection
  // before the client has read the Error; a client trickling bytes gets no more time.
  const Clock::time_point deadline = Clock::now() + kLinger;
  char sink[4096];
  std::size_t drained = 0;
  while (drained < kLingerBytes) {
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    if (left.count() <= 0 || !socket.WaitReadable(left, stop_.get())) break;
    const ssize_t n = ::recv(socket.fd(), sink, sizeof(sink), 0);
    if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) break;
    if (n > 0) drained += static_cast<std::size_t>(n);
  }
}

}  // namespace ox::appserver
