// The TCP daemon of the application server: it listens on an address and port, greets
// each connection (the client names the server object it wants in its Hello), makes
// one server object per connection and answers its calls (net/WireFrame.h).
//
// Each connection has a thread of its own. Good clients are always served:
// - connections are bounded in all and per client address; a new connection over a
//   bound takes the place of the one idle the longest (between calls, or before its
//   Hello), which is closed; only when none is idle is it refused with "Server busy";
// - a connection idle longer than the idle timeout is closed (its client reconnects
//   before its next call);
// - a frame must arrive whole within the I/O timeout once begun, and a refused client
//   gets the same time in all to read its Error;
// - the bodies of frames being read or worked on are bounded in all (bytes in
//   flight); a frame that finds no room within the I/O timeout is refused. A
//   connection has one frame in flight at a time, at most the frame limit.
// A frame that is malformed, larger than the limit (refused from its header, before
// its body is read), or late ends that connection alone, after an Error with call id
// 0. Failures of a method go back as an Error for that call and the connection
// carries on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/FrameSocket.h"

namespace ox::appserver {

struct DaemonOptions {
  std::string address = "127.0.0.1";         // loopback unless configured
  int port = 211;                            // 0: any free port
  std::size_t maxFrame = 16u << 20;          // largest frame body accepted
  std::size_t maxBytesInFlight = 16u << 20;  // frame bodies read or worked on, in all
  std::size_t maxConnections = 256;
  std::size_t maxPerAddress = 64;   // connections from one client address
  net::Millis ioTimeout{10000};     // the rest of a frame once begun; sends
  net::Millis idleTimeout{300000};  // between calls
};

using ObjectFactory = std::function<DispatchPtr()>;
// Whether a method gives values back in its arguments (they then travel back in the
// Reply); without it every method's arguments do.
using ArgumentsBack = std::function<bool(std::string_view method)>;

class ServerDaemon {
 public:
  // Serves objects of `factory` to clients asking for `objectName` (ignoring case).
  ServerDaemon(DaemonOptions options, std::string objectName, ObjectFactory factory,
               ArgumentsBack argumentsBack = {});
  ~ServerDaemon();
  ServerDaemon(const ServerDaemon&) = delete;
  ServerDaemon& operator=(const ServerDaemon&) = delete;

  // Binds and starts listening; raises ESocketConnectionError.
  void Start();
  // The port listened on (the one chosen when the options asked for 0).
  int Port() const;
  // Closes every connection and waits for their threads.
  void Stop();

 private:
  struct Connection;
  class InFlight;

  void Accept();
  // Closes idle connections until the newcomer from `address` fits; false when it
  // cannot.
  bool MakeRoom(const std::string& address);
  void Serve(Connection& connection, std::unique_ptr<net::FrameSocket> socket);
  void Converse(Connection& connection, const net::FrameSocket& socket);
  void Answer(const net::FrameSocket& socket, DispatchObject& object, net::CallMessage call);
  // Sends an Error ending the connection and lets the client read it before the close.
  void Refuse(const net::FrameSocket& socket, const std::string& message) const;
  void ReapFinished();

  DaemonOptions options_;
  std::string objectName_;
  ObjectFactory factory_;
  ArgumentsBack argumentsBack_;
  net::FileHandle stop_;  // an event that every wait also watches
  std::unique_ptr<net::TcpListener> listener_;
  std::unique_ptr<InFlight> inFlight_;
  std::thread acceptor_;
  std::list<Connection> connections_;  // the acceptor's alone
};

}  // namespace ox::appserver
