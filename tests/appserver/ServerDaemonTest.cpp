// The daemon as clients meet it over loopback: greeting, restarts, bad frames, dead or
// silent servers, the connection bound and many clients at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <map>
#include <set>
#include <thread>

#include "net/SocketTransport.h"
#include "platform/CodePage.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/support/TestMachine.h"

namespace ox::appserver {
namespace {

using namespace std::string_literals;
using net::FrameKind;
using net::FrameSocket;
using net::Millis;
using test::SampleJob;
using test::ServerHarness;

// Each socket step waits at most ten seconds, so a daemon that misbehaves fails the test instead
// of hanging it.
constexpr Millis kWait{10000};

class ServerDaemonTest : public ::testing::Test {
 protected:
  // Every test talks over sockets, so the transport is installed here and the earlier one is
  // restored in TearDown.
  void SetUp() override { previous = net::InstallSocketTransport(); }
  void TearDown() override { SetSocketTransport(previous); }

  // Builds a connection aimed at the loopback daemon but does not open it. The name defaults to
  // the ReportCounter identifier so tests can pass another.
  Owned<TSocketConnection> Client(int port,
                                  const std::string& name = std::string(kReportCounterProgId)) {
    Owned<TSocketConnection> client(new TSocketConnection(nullptr));
    client->SetAddress("127.0.0.1");
    client->SetPort(port);
    client->SetServerName(name);
    return client;
  }
  // A raw socket that has been welcomed.
  FrameSocket Greeted(int port) {
    // Opens a raw frame socket and sends Hello with the encoded identifier. It expects Welcome in
    // a reply of at most 1 << 20 bytes, leaving the socket ready for raw frames.
    FrameSocket raw = FrameSocket::Connect("127.0.0.1", port, kWait);
    raw.Send(FrameKind::Hello, net::EncodeName(kReportCounterProgId), kWait);
    EXPECT_EQ(raw.Receive(1 << 20, kWait)->kind, FrameKind::Welcome);
    return raw;
  }

  ox::test::TestMachine machine;
  ServerHarness harness{machine.driveC().path() / "server.db"};
  SocketTransport previous;
};

// A job and a scheme are sent, then the daemon and store are dropped and reopened on the same file
// and port. Both must have survived, and numbering must not reuse the old number.
TEST_F(ServerDaemonTest, NothingIsLostWhenTheServerIsKilledAndStarted) {
  const int port = harness.StartDaemon();
  const Variant job = SampleJob(u"restart");
  std::string number;
  {
    Owned<TSocketConnection> client = Client(port);
    number = OleCall(client->GetServer(), "Request", {job}).asString();
    Variant scheme = VarArrayOf({"a", "u1", "20240305", "MVAR52", "ed01", "v", false});
    ASSERT_EQ(OleCall(client->GetServer(), "InsertConTable", {ByRef(scheme)}).asString(), "");
  }
  harness.Reopen();
  // The same port is passed so clients reach the restarted daemon at the old address.
  harness.StartDaemon({}, port);
  Owned<TSocketConnection> client = Client(port);
  Variant scheme = VarArrayOf({"a", "u1", "20240305", "MVAR52", "ed01", "w", false});
  // A non-empty answer means the name a is taken, so the scheme was kept across the restart.
  EXPECT_FALSE(OleCall(client->GetServer(), "InsertConTable", {ByRef(scheme)}).asString().empty());
  const std::optional<JobRecord> stored = harness.store().FindEntry(number);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->job == job);
  EXPECT_NE(OleCall(client->GetServer(), "Request", {job}).asString(), number);
}

TEST_F(ServerDaemonTest, ABadFrameEndsOnlyItsOwnConnection) {
  DaemonOptions options;
  options.maxFrame = 4096;
  // maxFrame 4096 makes a length of 4097 oversized.
  const int port = harness.StartDaemon(options);
  Owned<TSocketConnection> bystander = Client(port);
  // A client that stalls inside a frame costs only its own connection.
  FrameSocket stalled = Greeted(port);
  // These bytes begin a frame that is never finished. The socket stays open through every case.
  stalled.SendRaw("OXR", kWait);

  // One valid SQLType call, id 1, framed. Most cases are made from these bytes.
  const std::string call = net::EncodeCall({1, "SQLType", InvokeKind::Method, {}});
  const std::string frame = net::EncodeFrame(FrameKind::Call, call);
  // Overwrites four bytes from offset 8, most significant first. For 4097 (0x1001) they become 00
  // 00 10 01.
  const auto withLength = [&](std::uint32_t length) {
    std::string bytes = frame;
    for (int i = 0; i < 4; ++i)
      bytes[8 + i] = static_cast<char>(length >> (24 - 8 * i));
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool endSending;  // the client stops sending after the bytes
  } cases[] = {
      {"length shorter than the body", withLength(static_cast<std::uint32_t>(call.size() - 1)),
       false},
      {"truncated body", frame.substr(0, frame.size() - 2), true},
      {"truncated header", frame.substr(0, 5), true},
      {"garbage", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", false},
      {"oversized", withLength(4097) + std::string(64, 'x'), false},
      {"body that is no call", net::EncodeFrame(FrameKind::Call, "\xc1"s), false},
      {"reply from a client", net::EncodeFrame(FrameKind::Reply, call), false},
      {"second hello", net::EncodeFrame(FrameKind::Hello, net::EncodeName("x")), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSocket raw = Greeted(port);
    raw.SendRaw(c.bytes, kWait);
    // Shutting down the sending side gives the daemon end of stream in mid-frame, instead of a
    // wait for more bytes.
    if (c.endSending) raw.ShutdownSend();
    const std::optional<FrameSocket::Frame> answer = raw.Receive(1 << 20, kWait);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->kind, FrameKind::Error);
    // Id 0 ties the error to no call.
    EXPECT_EQ(net::DecodeError(answer->body).id, 0);
    EXPECT_FALSE(raw.Receive(1 << 20, kWait));  // and then closed the connection
    // After each bad connection the bystander is still served.
    EXPECT_EQ(OleCall(bystander->GetServer(), "SQLType").asInteger(), 0);
  }
}

// An unknown server name makes Open throw with the name in the message, and the connection is not
// left open.
TEST_F(ServerDaemonTest, AnUnknownServerNameIsRefused) {
  const int port = harness.StartDaemon();
  Owned<TSocketConnection> client = Client(port, "Other.Object");
  try {
    client->Open();
    ADD_FAILURE() << "connected to an unknown object";
  } catch (const ESocketConnectionError& error) {
    EXPECT_NE(error.Message().find("Other.Object"), std::string::npos);
  }
  EXPECT_FALSE(client->Connected());
}

TEST_F(ServerDaemonTest, ADeadOrSilentServerRaisesInsteadOfHanging) {
  const int port = harness.StartDaemon();
  Owned<TSocketConnection> client = Client(port);
  const Variant server = client->GetServer();
  // Stopping the daemon breaks the server variant already obtained.
  harness.StopDaemon();
  EXPECT_THROW(OleCall(server, "SQLType"), ESocketConnectionError);
  EXPECT_THROW(OleCall(server, "SQLType"), ESocketConnectionError);  // stays broken
  EXPECT_THROW(Client(port)->Open(), ESocketConnectionError);        // nobody listens

  // A peer that accepts but never answers: the greeting times out.
  const net::TcpListener silent("127.0.0.1", 0);
  // Short timeouts make the silent peer fail fast. TearDown still restores the transport saved in
  // SetUp.
  net::InstallSocketTransport({.connectTimeout = Millis(200), .callTimeout = Millis(200)});
  EXPECT_THROW(Client(silent.Port())->Open(), ESocketConnectionError);
}

TEST_F(ServerDaemonTest, ANewClientTakesThePlaceOfTheLongestIdleAndThatOneReconnects) {
  DaemonOptions options;
  // A bound of 2 connections means the third open must evict one.
  options.maxConnections = 2;
  const int port = harness.StartDaemon(options);
  Owned<TSocketConnection> first = Client(port);
  Owned<TSocketConnection> second = Client(port);
  first->Open();
  second->Open();
  Owned<TSocketConnection> third = Client(port);
  third->Open();
  EXPECT_EQ(OleCall(third->GetServer(), "SQLType").asInteger(), 0);
  // The first was closed to make room; its next call goes over a new connection, and a
  // job it submits is stored once.
  EXPECT_EQ(OleCall(first->GetServer(), "SQLType").asInteger(), 0);
  // The second is served as well, with three clients now sharing two connections.
  EXPECT_EQ(OleCall(second->GetServer(), "SQLType").asInteger(), 0);
  EXPECT_NE(OleCall(first->GetServer(), "Request", {SampleJob()}).asString(), "ERROR");
  // One entry only: the reconnect did not send the Request twice.
  EXPECT_EQ(harness.store().Entries().size(), 1u);
}

// A connection to the daemon from another loopback address than 127.0.0.1.
FrameSocket ConnectFrom(const char* source, int port) {
  net::FileHandle fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
      ::connect(fd.get(), reinterpret_cast<sockaddr*>(&server), sizeof(server)) != 0)
    throw ESocketConnectionError("cannot connect from " + std::string(source));
  return FrameSocket(std::move(fd));
}

// Two crowds of 1000 each fill the daemon from 127.0.0.1. Even so, a new client from that address
// is served, and so is one from 127.0.0.2.
TEST_F(ServerDaemonTest, IdleAndTricklingCrowdsDoNotKeepANewClientOut) {
  constexpr int kIdle = 1000;
  constexpr int kTrickling = 1000;
  const int port = harness.StartDaemon();
  std::vector<FrameSocket> crowd;
  crowd.reserve(kIdle + kTrickling);
  for (int i = 0; i < kIdle; ++i) {
    // Half said Hello, half said nothing at all.
    crowd.push_back(i % 2 == 0 ? Greeted(port) : FrameSocket::Connect("127.0.0.1", port, kWait));
  }
  // A new client from the same address takes the place of an idle one.
  EXPECT_EQ(OleCall(Client(port)->GetServer(), "SQLType").asInteger(), 0);

  for (int i = 0; i < kTrickling; ++i) {
    crowd.push_back(FrameSocket::Connect("127.0.0.1", port, kWait));
    crowd.back().SendRaw("O", kWait);  // a frame begun and never ended
  }
  // The trickling ones hold at most their address's share; another address is served.
  FrameSocket fresh = ConnectFrom("127.0.0.2", port);
  fresh.Send(FrameKind::Hello, net::EncodeName(kReportCounterProgId), kWait);
  const std::optional<FrameSocket::Frame> welcome = fresh.Receive(1 << 20, kWait);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->kind, FrameKind::Welcome);
  // Call id 7 is arbitrary; only the Reply kind and result are checked.
  fresh.Send(FrameKind::Call, net::EncodeCall({7, "SQLType", InvokeKind::Method, {}}), kWait);
  const std::optional<FrameSocket::Frame> reply = fresh.Receive(1 << 20, kWait);
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->kind, FrameKind::Reply);
  EXPECT_EQ(net::DecodeReply(reply->body).result.asInteger(), 0);
}

// A client that keeps trickling bytes after its Error must still be dropped.
TEST_F(ServerDaemonTest, AClientTricklingBytesAfterItsErrorLosesItsConnection) {
  const int port = harness.StartDaemon();
  FrameSocket raw = Greeted(port);
  raw.SendRaw("GET / HTTP/1.1\r\n", kWait);
  const std::optional<FrameSocket::Frame> refused = raw.Receive(1 << 20, kWait);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, FrameKind::Error);
  // A byte every 50 ms would renew a wait for each byte forever; the daemon gives a
  // refused client one deadline in all, then closes, and sending fails. The count of
  // bytes is a hang guard.
  bool closed = false;
  // Up to 200 sends 50 ms apart, about ten seconds of sleeps, end the loop if the daemon never
  // closes.
  for (int i = 0; i < 200 && !closed; ++i) {
    try {
      raw.SendRaw("x", kWait);
      std::this_thread::sleep_for(Millis(50));
    } catch (const ESocketConnectionError&) {
      closed = true;
    }
  }
  EXPECT_TRUE(closed);
}

// An oversized Request breaks the connection with a throw. The next call reconnects, and only the
// later job is stored.
TEST_F(ServerDaemonTest, AfterARefusedFrameTheNextCallGoesOverANewConnection) {
  DaemonOptions options;
  options.maxFrame = 4096;
  const int port = harness.StartDaemon(options);
  Owned<TSocketConnection> client = Client(port);
  const Variant server = client->GetServer();
  Variant big = SampleJob();
  // 4096 characters in the first value push the encoded call past maxFrame 4096.
  big[2][1] = std::u16string(4096, u'x');
  EXPECT_THROW(OleCall(server, "Request", {big}), ESocketConnectionError);
  EXPECT_EQ(OleCall(server, "SQLType").asInteger(), 0);
  EXPECT_NE(OleCall(server, "Request", {SampleJob()}).asString(), "ERROR");
  EXPECT_EQ(harness.store().Entries().size(), 1u);
}

TEST_F(ServerDaemonTest, AnIdleConnectionIsClosedAfterTheIdleTimeout) {
  DaemonOptions options;
  // 50 ms of silence is enough for the daemon to close.
  options.idleTimeout = Millis(50);
  const int port = harness.StartDaemon(options);
  FrameSocket idle = Greeted(port);
  // The daemon closes it without a word; the hang guard is the wait below.
  EXPECT_FALSE(idle.Receive(1 << 20, kWait));
}

// Each of 16 threads opens its own connection and sends 1000 jobs, each marked "c/j" in its first
// value. Every reply must be the number under which that very job was stored.
TEST_F(ServerDaemonTest, ManyClientsEachJobStoredOnceUnderItsOwnNumber) {
  constexpr int kClients = 16;
  constexpr int kJobs = 1000;
  const int port = harness.StartDaemon();
  std::vector<std::vector<std::string>> replies(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      const auto server =
          net::RemoteObject::Connect("127.0.0.1", port, std::string(kReportCounterProgId));
      Variant job = SampleJob();
      for (int j = 0; j < kJobs; ++j) {
        // The first value is replaced on each pass, so every job differs from the others.
        job[2][1] = Utf8ToWide(std::to_string(c) + "/" + std::to_string(j));
        replies[c].push_back(OleCall(Variant(DispatchPtr(server)), "Request", {job}).asString());
      }
    });
  for (std::thread& t : clients)
    t.join();

  std::map<std::string, std::string> markerOfNumber;
  for (const JobRecord& e : harness.store().Entries())
    markerOfNumber.emplace(e.number, WideToUtf8(e.job[2][1].asWide()));
  // emplace keeps the first entry on a repeated number, so a shared number would leave fewer than
  // 16000 keys.
  ASSERT_EQ(markerOfNumber.size(), static_cast<std::size_t>(kClients * kJobs));
  std::set<std::string> markers;
  for (int c = 0; c < kClients; ++c)
    for (int j = 0; j < kJobs; ++j) {
      const std::string marker = std::to_string(c) + "/" + std::to_string(j);
      ASSERT_EQ(markerOfNumber[replies[c][j]], marker);
      markers.insert(marker);
    }
  EXPECT_EQ(markers.size(), static_cast<std::size_t>(kClients * kJobs));
}

}  // namespace
}  // namespace ox::appserver
