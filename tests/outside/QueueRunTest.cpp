// The queue worker end to end: mvar52-host submits the report's conditions to the
// application server's daemon as a person would, the daemon's queue runs the job in the
// report's server module, and "mvar52-host jobs" lists it done with its report files,
// whose totals match sums made here from the raw sample cost rows; a job whose report
// cannot be written ends failed with the reason.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/appserver/DaemonProcess.h"
#include "tests/host/HostProcess.h"
#include "tests/support/SampleReport.h"

namespace ox::host::test {
namespace {

namespace fs = std::filesystem;

class QueueRunTest : public ::testing::Test {
 protected:
  QueueRunTest() {
    // The daemon's server module reads the host's ERP database and writes its reports
    // in the host's data folder.
    setenv("MVAR52_DATA", host.folder().c_str(), 1);
    fs::create_directories(host.folder() / "daemon");
    std::ofstream(config) << "[AppServer]\nDatabase=jobs.db\nPort=0\nRunModules=Y\n"
                             "QueueIntervalMs=50\n";
    daemon = std::make_unique<appserver::test::DaemonProcess>(config);
  }
  ~QueueRunTest() override { unsetenv("MVAR52_DATA"); }

  std::vector<std::string> ServerArgs() const {
    return {"--server", "localhost:" + std::to_string(daemon->port()), "--server-config",
            config.string()};
  }

  // Submits the conditions; answers the job number.
  std::string Submit(const std::vector<std::string>& values) const {
    std::vector<std::string> args = ServerArgs();
    args.push_back("submit");
    args.insert(args.end(), values.begin(), values.end());
    const HostRun run = host.Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const nlohmann::json answer = nlohmann::json::parse(run.output, nullptr, false);
    return answer.is_object() && answer["job"].is_object() ? answer["job"]["number"] : "";
  }

  // The job's entry of "mvar52-host jobs --json" once the worker has finished it (or the
  // last one seen when it never does).
  nlohmann::json Finished(const std::string& number) const {
    std::vector<std::string> args = ServerArgs();
    args.insert(args.end(), {"jobs", "--json"});
    nlohmann::json entry;
    for (int round = 0; round < 600; ++round) {
      const HostRun run = host.Run(args);
      for (const nlohmann::json& job : nlohmann::json::parse(run.output, nullptr, false))
        if (job["number"] == number) entry = job;
      if (entry.is_object() && (entry["status"] == "done" || entry["status"] == "failed")) break;
      ::usleep(50'000);
    }
    return entry;
  }

  const HostProcess host;
  const fs::path config = host.folder() / "daemon" / "mvar52-appserver.ini";
  std::unique_ptr<appserver::test::DaemonProcess> daemon;
};

TEST_F(QueueRunTest, ASubmittedJobIsRunByTheServerIntoItsReport) {
  // The conditions of the main job: the year-month as the form shows it, a range of
  // work orders, material, labour and overhead apart.
  const std::string number =
      Submit({"ed01=2024/05", "Sp02.edBegin=01-00001", "Sp02.edFinal=01-00100", "chk03=Y"});
  ASSERT_FALSE(number.empty());
  const nlohmann::json job = Finished(number);
  ASSERT_EQ(job["status"], "done") << job.dump();
  EXPECT_EQ(job["runs"], 1);
  const fs::path stem = host.folder() / "host/reports" / (number + "_0001");
  EXPECT_EQ(job["reports"], nlohmann::json::array({stem.string() + ".html", stem.string() + ".csv",
                                                   stem.string() + ".xlsx"}));

  const ox::test::TempDir own;
  const auto rows = ox::test::MakeSampleDatabase(own.path() / "costs.db",
                                                 fs::path(OX_SOURCE_DIR) / "outside/host/sample");
  const auto sums = ox::test::CostSums(rows, "202405", [](const ox::test::CostRow& r) {
    return r.type == "01" && r.number >= "00001" && r.number <= "00100";
  });
  ASSERT_GT(sums[0], 0.0);
  const auto totals = ox::test::TotalsLine(stem.string() + ".csv");
  ASSERT_EQ(totals.size(), 13u);
  for (int part = 0; part < 3; ++part) {
    SCOPED_TRACE(part);
    ox::test::ExpectFigure(totals[4 + 3 * part], sums[2 * part]);
    ox::test::ExpectFigure(totals[5 + 3 * part], sums[2 * part + 1]);
    ox::test::ExpectFigure(totals[6 + 3 * part], sums[2 * part + 1] - sums[2 * part]);
  }
  const std::string html = ox::test::ReadFileText(stem.string() + ".html");
  EXPECT_NE(html.find("年月：202405"), std::string::npos);

  // The report folder is a file now: the next job fails, and says why.
  fs::rename(host.folder() / "host/reports", host.folder() / "host/reports.kept");
  std::ofstream(host.folder() / "host/reports") << "not a folder";
  const std::string next = Submit({"ed01=2024/06", "Sp02.edBegin=01-00001"});
  const nlohmann::json failed = Finished(next);
  EXPECT_EQ(failed["status"], "failed") << failed.dump();
  EXPECT_NE(failed["message"].get<std::string>().find("reports"), std::string::npos)
      << failed.dump();
  EXPECT_EQ(failed["reports"], nlohmann::json::array());

  std::vector<std::string> args = ServerArgs();
  args.push_back("jobs");
  const HostRun listing = host.Run(args);
  EXPECT_NE(listing.output.find(next + "  job  MVAR52  "), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("  failed  "), std::string::npos) << listing.output;
}

}  // namespace
}  // namespace ox::host::test
