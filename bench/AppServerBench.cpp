// The application server against the physical floor, over loopback:
// - FloorBesideSingleClientRequest: in turns, one frame to a thread that commits one
//   row durably (its own SQLite transaction, WAL, synchronous=FULL) and answers, the
//   least a durable submission can cost here, and one client's Request, durable;
// - SixteenClientsSubmitJobs/durable:1 and /durable:0: 16 clients with a connection
//   each submit 1,000 jobs each; jobs stored per second, the 50th and 99th
//   percentile of one Request's round trip and the largest size of the WAL.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "net/RemoteObject.h"
#include "tests/appserver/ServerHarness.h"

namespace ox::appserver {
namespace {

constexpr int kClients = 16;
constexpr int kJobsPerClient = 1000;
constexpr net::Millis kWait{10000};

using Clock = std::chrono::steady_clock;

// A fresh folder for one benchmark's database, removed with it.
class BenchFolder {
 public:
  BenchFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("appserver-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void Sql(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// Answers every frame of one connection after committing its body as one row.
void CommitEachFrame(const net::TcpListener& listener, sqlite3* db, sqlite3_stmt* insert) {
  pollfd ready{listener.fd(), POLLIN, 0};
  ::poll(&ready, 1, static_cast<int>(kWait.count()));
  const net::FrameSocket socket(*listener.Accept());
  while (std::optional<net::FrameSocket::Frame> frame = socket.Receive(1 << 20, kWait)) {
    Sql(db, "BEGIN");
    sqlite3_bind_blob(insert, 1, frame->body.data(), static_cast<int>(frame->body.size()),
                      SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    Sql(db, "COMMIT");
    socket.Send(net::FrameKind::Reply, "ok", kWait);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The floor and one client's Request taken in turns, so that both meet the same disk
// and the same load: the medians of each and their ratio.
void BM_FloorBesideSingleClientRequest(benchmark::State& state) {
  const BenchFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open((folder.path() / "floor.db").c_str(), &db);
  Sql(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t (v BLOB)");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t (v) VALUES (?)", -1, &insert, nullptr);
  const net::TcpListener listener("127.0.0.1", 0);
  std::thread floorServer([&] { CommitEachFrame(listener, db, insert); });

  test::ServerHarness harness(folder.path() / "bench.db");
  const int port = harness.StartDaemon();
  const Variant server(DispatchPtr(
      net::RemoteObject::Connect("127.0.0.1", port, std::string(kReportCounterProgId))));
  const Variant job = test::SampleJob();
  const std::string body = net::EncodeVariant(job);
  std::vector<double> floor, request;
  {
    const net::FrameSocket client = net::FrameSocket::Connect("127.0.0.1", listener.Port(), kWait);
    for (auto _ : state) {
      Clock::time_point start = Clock::now();
      client.Send(net::FrameKind::Call, body, kWait);
      benchmark::DoNotOptimize(client.Receive(1 << 20, kWait));
      floor.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      start = Clock::now();
      benchmark::DoNotOptimize(OleCall(server, "Request", {job}));
      request.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  floorServer.join();
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.counters["floor_us"] = Median(floor);
  state.counters["request_us"] = Median(request);
  state.counters["ratio"] = Median(request) / Median(floor);
}
BENCHMARK(BM_FloorBesideSingleClientRequest)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3);

// Submits the client's jobs and answers the latency of each in microseconds.
std::vector<double> SubmitJobs(int port) {
  const Variant server(DispatchPtr(
      net::RemoteObject::Connect("127.0.0.1", port, std::string(kReportCounterProgId))));
  const Variant job = test::SampleJob();
  std::vector<double> latencies;
  latencies.reserve(kJobsPerClient);
  for (int j = 0; j < kJobsPerClient; ++j) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(OleCall(server, "Request", {job}));
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return latencies;
}

void BM_SixteenClientsSubmitJobs(benchmark::State& state) {
  std::vector<double> all;
  double seconds = 0;
  for (auto _ : state) {
    const BenchFolder folder;
    test::ServerHarness harness(folder.path() / "bench.db", {.durable = state.range(0) != 0});
    const int port = harness.StartDaemon();
    std::vector<std::vector<double>> latencies(kClients);
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] { latencies[c] = SubmitJobs(port); });
    for (std::thread& t : clients)
      t.join();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    // The WAL file keeps the largest size it reached: checkpoints keep it bounded.
    state.counters["wal_kib"] =
        static_cast<double>(std::filesystem::file_size(folder.path() / "bench.db-wal")) / 1024;
    for (const auto& l : latencies)
      all.insert(all.end(), l.begin(), l.end());
  }
  std::sort(all.begin(), all.end());
  const auto percentile = [&](double p) {
    return all[static_cast<std::size_t>(p * (all.size() - 1))];
  };
  state.counters["jobs_per_s"] = static_cast<double>(all.size()) / seconds;
  state.counters["p50_us"] = percentile(0.50);
  state.counters["p99_us"] = percentile(0.99);
}
BENCHMARK(BM_SixteenClientsSubmitJobs)
    ->ArgName("durable")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox::appserver
