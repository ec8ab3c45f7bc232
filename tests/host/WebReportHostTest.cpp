// The web report through the reference host: the form's site query is answered with the
// report site of the server the host uses, so the form reaches it and shows no box;
// without a site the form tells that no site is configured.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/appserver/DaemonProcess.h"
#include "tests/host/HostProcess.h"

namespace ox::host::test {
namespace {

// Conditions, the queued box answers, the web report button, then what the form showed
// and asked.
std::string WebReportScript(const std::string& answers = "") {
  return "open\nshow\nset ed01 2024/02\nset Sp02.edBegin 01-00031\nset Sp02.edFinal 01-00052\n" +
         answers + "click btnWebDesign\ndump messages\ndump checks\n";
}

// The HTML reports the server module wrote into the host's report folder.
std::size_t ReportPages(const std::filesystem::path& data) {
  const std::filesystem::path reports = data / "host" / "reports";
  if (!std::filesystem::is_directory(reports)) return 0;
  return static_cast<std::size_t>(
      std::count_if(std::filesystem::directory_iterator(reports), {},
                    [](const auto& entry) { return entry.path().extension() == ".html"; }));
}

// The host's run and the report pages it left.
struct WebRun {
  HostRun host;
  std::size_t pages = 0;
};

WebRun RunWebReport(const std::string& daemonConfig, const std::string& script) {
  const HostProcess host;
  const std::filesystem::path config =
      appserver::test::WriteDaemonConfig(host.folder(), daemonConfig);
  const appserver::test::DaemonProcess daemon(config);
  WebRun web;
  web.host = host.Run({"--server", "localhost:" + std::to_string(daemon.port()),
                       "--server-config", config.string()},
                      script);
  web.pages = ReportPages(host.folder());
  return web;
}

TEST(WebReportHost, TheSiteQueryAnswersTheServersReportSite) {
  const int port = appserver::test::FreeLoopbackPort();
  const auto [run, pages] = RunWebReport("HttpPort=" + std::to_string(port) + "\n", WebReportScript());
  ASSERT_EQ(run.exitCode, 0) << run.errors << (run.lines.empty() ? "" : run.lines.back().dump());
  ASSERT_EQ(run.lines.size(), 8u);
  EXPECT_EQ(run.lines[6]["messages"]["shown"], nlohmann::json::array());
  const auto checks = run.lines[7]["checks"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(checks.begin(), checks.end(), "CMSMA;02;"), checks.end());
  // The form ran the server module the host installed, so the page has its report.
  EXPECT_EQ(pages, 1u);
}

TEST(WebReportHost, WithoutASiteTheFormSaysSo) {
  const HostRun run = RunWebReport("", WebReportScript("answer OK\nanswer OK\n")).host;
  ASSERT_EQ(run.exitCode, 0) << run.errors << (run.lines.empty() ? "" : run.lines.back().dump());
  const nlohmann::json shown = run.lines[8]["messages"]["shown"];
  ASSERT_EQ(shown.size(), 2u) << shown.dump();
  EXPECT_EQ(shown[0]["text"],
            "WebReportSiteUrl not Exists, Please Check the table WebReportConfig");
}

}  // namespace
}  // namespace ox::host::test
