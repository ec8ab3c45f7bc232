// The report page in a real browser: the daemon serves its report site on loopback, the
// server module writes a report, and headless Chromium opens the address the report form
// builds. The rendered page must show the title, the conditions and the totals, which the
// test sums itself from the sample cost rows. Skipped where no Chromium is installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "framework/WebReportAddress.h"
#include "tests/appserver/DaemonProcess.h"
#include "tests/outside/WebReportSample.h"
#include "tests/support/TestMachine.h"

namespace {

namespace fs = std::filesystem;
using namespace ox::test;

// The browser on the PATH, or nothing.
fs::path FindChromium() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / "chromium";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs a program without a shell and answers what it wrote on its standard output.
std::string Output(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; failed == 0 && (n = ::read(out[0], buffer, sizeof(buffer))) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (failed == 0) ::waitpid(pid, &status, 0);
  return text;
}

// The cell texts of the rendered totals row.
std::vector<std::string> TotalsCells(const std::string& dom) {
  std::vector<std::string> cells;
  const std::size_t row = dom.find("<tr class=\"totals\">");
  if (row == std::string::npos) return cells;
  const std::string text = dom.substr(row, dom.find("</tr>", row) - row);
  const std::regex cell("<td[^>]*>([^<]*)</td>");
  for (std::sregex_iterator it(text.begin(), text.end(), cell), end; it != end; ++it)
    cells.push_back((*it)[1]);
  return cells;
}

TEST(ReportBrowser, ChromiumShowsTitleConditionsAndTotals) {
  const fs::path chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium on the PATH";
  ox::test::TempDir data;
  setenv("MVAR52_DATA", data.path().c_str(), 1);
  const std::vector<CostRow> costs = MakeWebSample(data.path());
  const ServerModuleFile module(OX_BIN_DIR);
  std::string message;
  ASSERT_TRUE(WriteWebReport(module, message)) << message;

  const int port = ox::appserver::test::FreeLoopbackPort();
  ox::appserver::test::DaemonProcess daemon(ox::appserver::test::WriteDaemonConfig(
      data.path(), "HttpPort=" + std::to_string(port) + "\n"));
  const std::string dom =
      Output({"timeout", "90", chromium.string(), "--headless", "--no-sandbox", "--disable-gpu",
              "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + (data.path() / "browser").string(), "--dump-dom",
              ox::WebReportAddress(WebRequest("http://127.0.0.1:" + std::to_string(port)))});
  unsetenv("MVAR52_DATA");

  for (const char* text : {"<h1>材料差异汇总表</h1>", "年月：202402", "工单：01-00031 ~ 01-00052"})
    EXPECT_NE(dom.find(text), std::string::npos) << text << "\n" << dom;
  const std::vector<double> sums = CostSums(costs, "202402", [](const CostRow& r) {
    return r.type == "01" && r.number >= "00031" && r.number <= "00052";
  });
  ASSERT_GT(sums[0], 0.0);
  const std::vector<std::string> totals = TotalsCells(dom);
  ASSERT_EQ(totals.size(), 13u) << dom;
  EXPECT_EQ(totals[0], "合计");
  for (int part = 0; part < 3; ++part) {
    EXPECT_NEAR(std::stod(totals[4 + 3 * part]), sums[2 * part], 0.006);
    EXPECT_NEAR(std::stod(totals[5 + 3 * part]), sums[2 * part + 1], 0.006);
    EXPECT_NEAR(std::stod(totals[6 + 3 * part]), sums[2 * part + 1] - sums[2 * part], 0.006);
  }
}

}  // namespace
