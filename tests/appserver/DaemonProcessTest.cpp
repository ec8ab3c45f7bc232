// The daemon as an operator runs it, in a process of its own: killed under load it
// keeps every job it acknowledged, exactly once, and never gives a number twice; big
// concurrent jobs keep its memory bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "net/RemoteObject.h"
#include "platform/CodePage.h"
#include "tests/appserver/DaemonProcess.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/support/TestMachine.h"

namespace ox::appserver {
namespace {

using test::DaemonProcess;
using test::SampleJob;

// Opens the report counter object on the daemon's loopback port and wraps it in a Variant so
// OleCall can call its methods.
Variant Connect(int port) {
  return Variant(DispatchPtr(
      net::RemoteObject::Connect("127.0.0.1", port, std::string(kReportCounterProgId))));
}

// Jobs acknowledged by number, with the marker each carried.
class Acknowledged {
 public:
  // The notify comes after the lock is released, so WaitFor wakes to a lock it can take at once.
  void Add(const std::string& number, const std::string& marker) {
    {
      const std::lock_guard guard(lock_);
      byNumber_.emplace(number, marker);
    }
    added_.notify_all();
  }
  // Waits until `count` jobs are acknowledged (the hang guard is generous).
  bool WaitFor(std::size_t count) {
    // Returns false if two minutes pass first, so the caller's ASSERT fails instead of the test
    // hanging.
    std::unique_lock guard(lock_);
    return added_.wait_for(guard, std::chrono::minutes(2),
                           [&] { return byNumber_.size() >= count; });
  }
  // Answers a copy taken under the lock, so readers never see the map while clients add to it.
  std::multimap<std::string, std::string> byNumber() const {
    const std::lock_guard guard(lock_);
    return byNumber_;
  }

 private:
  mutable std::mutex lock_;
  std::condition_variable added_;
  // A multimap, so a number acknowledged twice stays as two entries instead of overwriting.
  std::multimap<std::string, std::string> byNumber_;
};

TEST(DaemonProcessTest, KilledUnderLoadItKeepsEveryAcknowledgedJobOnceAndNumbersNeverRepeat) {
  constexpr int kClients = 16;
  constexpr int kRounds = 2;
  const ox::test::TestMachine machine;
  const std::filesystem::path config = test::WriteDaemonConfig(machine.driveC().path());
  Acknowledged acknowledged;
  // Each round starts a new daemon on the same configuration and database, so numbers given after
  // the restart meet those given before it.
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    DaemonProcess daemon(config);
    const std::size_t before = acknowledged.byNumber().size();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] {
        try {
          const Variant server = Connect(daemon.port());
          Variant job = SampleJob();
          // Each client sends until a call throws; its marker round/client/index, e.g. "1/3/17",
          // tells every request apart.
          for (int j = 0;; ++j) {
            const std::string marker =
                std::to_string(round) + "/" + std::to_string(c) + "/" + std::to_string(j);
            job[2][1] = Utf8ToWide(marker);
            acknowledged.Add(OleCall(server, "Request", {job}).asString(), marker);
          }
        } catch (const Exception&) {
          // The daemon was killed: this client's load ends.
        }
      });
    // The kill waits for 400 more acknowledgements this round, so it falls while all clients are
    // still sending.
    ASSERT_TRUE(acknowledged.WaitFor(before + 400));
    daemon.Kill(SIGKILL);
    for (std::thread& t : clients)
      t.join();
  }

  const std::multimap<std::string, std::string> acked = acknowledged.byNumber();
  const ServerStore store(machine.driveC().path() / "jobs.db");
  std::map<std::string, int> storedMarkers;
  std::set<std::string> numbers;
  // Stored jobs are counted by marker to catch one written twice, and each stored number must be
  // new.
  for (const JobRecord& e : store.Entries()) {
    storedMarkers[WideToUtf8(e.job[2][1].asWide())] += 1;
    EXPECT_TRUE(numbers.insert(e.number).second) << "number given twice: " << e.number;
  }
  for (const auto& [number, marker] : acked) {
    EXPECT_EQ(acked.count(number), 1u) << "acknowledged twice: " << number;
    const std::optional<JobRecord> stored = store.FindEntry(number);
    // Every acknowledged number must be stored, carrying the marker sent with it.
    ASSERT_TRUE(stored) << "acknowledged job lost: " << number;
    EXPECT_EQ(WideToUtf8(stored->job[2][1].asWide()), marker);
    EXPECT_EQ(storedMarkers[marker], 1) << marker;
  }
}

// A job whose values carry `rows` work-order numbers: about 43 bytes a row encoded.
Variant BigJob(int rows) {
  // Replaces value 2 of the sample job with `rows` work-order strings numbered from
  // 20240305000001.
  Variant job = SampleJob();
  Variant orders = VarArrayCreate({1, rows});
  for (int r = 1; r <= rows; ++r)
    orders[r] = Utf8ToWide("WO" + std::to_string(20240305000000LL + r) + " 材料工单");
  job[2][2] = orders;
  return job;
}

TEST(DaemonProcessTest, ThirtyTwoConcurrentMebibyteJobsKeepTheDaemonUnderAGigabyte) {
  constexpr int kClients = 32;
  const ox::test::TestMachine machine;
  DaemonProcess daemon(test::WriteDaemonConfig(machine.driveC().path(), "Durable=N\n"));
  const Variant job = BigJob(25000);
  // 25000 rows must encode to more than 1 MiB, so each request really is a mebibyte job.
  ASSERT_GT(net::EncodeVariant(job).size(), 1u << 20);
  std::atomic<int> stored{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&] {
      try {
        // A reply of "ERROR" counts as not stored.
        if (OleCall(Connect(daemon.port()), "Request", {job}).asString() != "ERROR") ++stored;
      } catch (const Exception& error) {
        ADD_FAILURE() << error.Message();
      }
    });
  for (std::thread& t : clients)
    t.join();
  EXPECT_EQ(stored, kClients);
  const long peakKiB = daemon.PeakResidentKiB();
  EXPECT_GT(peakKiB, 0);
  // The peak resident set, read from VmHWM, must stay under 1 GiB, i.e. 1024 × 1024 KiB.
  EXPECT_LT(peakKiB, 1024L * 1024L) << "peak resident set " << peakKiB << " KiB";
  RecordProperty("daemon_peak_rss_kib", static_cast<int>(peakKiB));
  std::printf("daemon peak resident set: %ld KiB\n", peakKiB);
}

}  // namespace
}  // namespace ox::appserver
