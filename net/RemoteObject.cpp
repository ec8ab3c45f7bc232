/*
 * Keeps one framed connection to a named server object and turns each Invoke into a Call frame
 * that a Reply or an Error answers. Connect builds the object and greets the server under the
 * lock. Invoke reopens a missing or closed connection, numbers the call, sends it and matches the
 * answer against that number. Every connection failure goes through Broken, which drops the socket
 * and throws, so the next Invoke starts with Open.
 */
#include "net/RemoteObject.h"

#include <utility>

namespace ox::net {

RemoteObject::RemoteObject(FrameSocket socket, std::string address, int port,
                           std::string serverName, RemoteOptions options)
    : socket_(std::move(socket)),
      address_(std::move(address)),
      port_(port),
      serverName_(std::move(serverName)),
      options_(options) {}

std::shared_ptr<RemoteObject> RemoteObject::Connect(const std::string& address, int port,
                                                    const std::string& serverName,
                                                    const RemoteOptions& options) {
  auto object =
      std::make_shared<RemoteObject>(FrameSocket::Connect(address, port, options.connectTimeout),
                                     address, port, serverName, options);
  // Open touches the shared socket, so it runs under the lock here as it does in Invoke; the
  // socket already exists, so Open only greets.
  const std::lock_guard guard(object->lock_);
  object->Open();
  return object;
}

void RemoteObject::Open() {
  if (!socket_) socket_.emplace(FrameSocket::Connect(address_, port_, options_.connectTimeout));
  try {
    socket_->Send(FrameKind::Hello, EncodeName(serverName_), options_.connectTimeout);
  } catch (const Exception& error) {
    Broken(error.Message());
  }
  FrameSocket::Frame frame = ReceiveFrame();
  // The Welcome body is not read; its kind alone accepts the connection.
  if (frame.kind == FrameKind::Welcome) return;
  std::string why = "The server did not accept the connection";
  if (frame.kind == FrameKind::Error) {
    try {
      // An Error body that does not decode leaves the generic reason in place.
      why = DecodeError(frame.body).message;
    } catch (const EWireError&) {
    }
  }
  Broken(why);
}

void RemoteObject::Broken(const std::string& why) {
  // Dropping the socket before throwing is what makes the next Invoke reconnect.
  socket_.reset();
  throw ESocketConnectionError(why);
}

FrameSocket::Frame RemoteObject::ReceiveFrame() {
  try {
    // An empty result means the peer closed the connection, which is handled after the try.
    if (std::optional<FrameSocket::Frame> frame =
            socket_->Receive(options_.maxFrame, options_.callTimeout))
      return std::move(*frame);
  } catch (const Exception& error) {
    Broken(error.Message());
  }
  Broken("The server closed the connection");
}

Variant RemoteObject::Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) {
  const std::lock_guard guard(lock_);
  if (!socket_ || socket_->PeerGone()) {
    // Closed, by a failure or by the server while idle: nothing of this call has left
    // yet, so it goes over a new connection.
    socket_.reset();
    Open();
  }
  // Ids start at 1, which leaves 0 for Errors about the connection itself.
  const std::int64_t id = nextId_++;
  // A value that cannot travel fails the call without touching the connection.
  const std::string call =
      EncodeCall(id, name, kind, std::span<const Variant>(args.data(), args.size()));
  try {
    socket_->Send(FrameKind::Call, call, options_.callTimeout);
  } catch (const Exception& error) {
    Broken(error.Message());
  }
  FrameSocket::Frame frame = ReceiveFrame();
  try {
    if (frame.kind == FrameKind::Reply) {
      ReplyMessage reply = DecodeReply(frame.body);
      // No arguments back: the method wrote none, the caller keeps its own.
      if (reply.id == id && (reply.args.size() == args.size() || reply.args.empty())) {
        std::move(reply.args.begin(), reply.args.end(), args.begin());
        return std::move(reply.result);
      }
    } else if (frame.kind == FrameKind::Error) {
      ErrorMessage error = DecodeError(frame.body);
      // A method failure keeps the connection. This EOleError is not an EWireError, so it passes
      // the catch below.
      if (error.id == id) throw EOleError(error.message);
      if (error.id == 0) Broken(error.message);
    }
  } catch (const EWireError& error) {
    Broken(error.Message());
  }
  Broken("The server answered out of turn");
}

}  // namespace ox::net
