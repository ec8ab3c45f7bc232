// The report site against the client's own pieces: the report written by the real server
// module, the viewer address built by the report form's rule and touched with its HTTP
// GET; then queries no client builds, which name no report and never a file outside the
// report folder.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/WebReportAddress.h"
#include "net/HttpGet.h"
#include "outside/appserver/WebReportServer.h"
#include "outside/module/ModuleFolders.h"
#include "tests/appserver/DaemonProcess.h"
#include "tests/outside/WebReportSample.h"
#include "tests/support/TestMachine.h"

namespace {

namespace fs = std::filesystem;
using namespace ox::test;

// The module names its page "<request number>_<report ID>.html", and the report site finds it from
// a MainTable of the program code followed by these two values, so the cases below build their
// MainTable from these names.
constexpr const char* kRequestNo = kWebRequestNo;
constexpr const char* kReportID = kWebReportID;

// Each test gets its own data folder holding the sample database and a page freshly written by the
// real server module, plus a report site running in this process on loopback.
class WebReportSite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set first, so that every step below that reads MVAR52_DATA sees this test's folder.
    setenv("MVAR52_DATA", data_.path().c_str(), 1);
    MakeWebSample(data_.path());
    // A failed ASSERT in SetUp ends the test before its body runs, so no test checks a site that
    // has no report; on failure the module's message is printed.
    ASSERT_TRUE(WriteWebReport(module_, page_)) << page_;
    // Port 0 lets the site take any free port; Fetch and the daemon test read the bound port back
    // through Port().
    site_ = std::make_unique<ox::appserver::WebReportServer>(
        ox::appserver::WebOptions{"127.0.0.1", 0}, ox::module::ReportFolder(),
        ox::appserver::InstalledModules(OX_BIN_DIR));
    site_->Start();
  }
  void TearDown() override { unsetenv("MVAR52_DATA"); }

  // GET of a path and query on the site, sent as written.
  httplib::Result Fetch(const std::string& target) {
    httplib::Client client("127.0.0.1", site_->Port());
    // Without this, httplib would encode the target itself; sending it as written lets the cases
    // hand the server raw "%2F", "%00" and "%2e" sequences to decode on its own.
    client.set_url_encode(false);
    return client.Get(target.c_str());
  }

  ox::test::TempDir data_;
  ServerModuleFile module_{OX_BIN_DIR};
  std::string page_;  // the module's message: the path of its HTML file
  std::unique_ptr<ox::appserver::WebReportServer> site_;
};

TEST_F(WebReportSite, TheFormsAddressServesTheModulesPage) {
  // This ties the file the module wrote to the name the site must serve.
  ASSERT_EQ(fs::path(page_).filename(), std::string(kRequestNo) + "_" + kReportID + ".html");
  const std::string html = ox::test::ReadFileText(page_);
  ASSERT_NE(html.find("材料差异汇总表"), std::string::npos);
  // Stripping the site prefix from the built address leaves the path and query for Fetch, so the
  // same address is sent by the client's own GET and by httplib.
  ox::WebReportRequest request = WebRequest(site_->Site());
  // Values with "&", "#", "=" and blanks travel encoded and leave the report's name alone.
  for (const char* user : {"U1", "U&ReportID=X #1"}) {
    request.userID = user;
    const std::string address = ox::WebReportAddress(request);
    EXPECT_NO_THROW(ox::HttpGet(address));
    const httplib::Result answer = Fetch(address.substr(request.site.size()));
    ASSERT_TRUE(answer) << address;
    EXPECT_EQ(answer->status, 200) << address << "\n" << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The body must equal the module's file byte for byte, so the site returns the page as
    // written.
    EXPECT_EQ(answer->body, html);
  }
}

// A file outside the report folder, a .txt file inside it and a link inside it that points out of
// it all hold "SECRET"; no answer, whatever its status, may contain that text.
TEST_F(WebReportSite, QueriesThatNameNoReportAreRefusedWithoutLeavingTheFolder) {
  std::ofstream(data_.path() / "secret.html") << "SECRET";
  std::ofstream(ox::module::ReportFolder() / "R1_R10001.txt") << "SECRET";
  fs::create_symlink(data_.path() / "secret.html", ox::module::ReportFolder() / "R1_R10001.html");
  const std::string page = "/Server/ReportView.aspx?";
  // With the sample values this is "MVAR52" + "20240305000123" + "202403050001", the only
  // MainTable that names the written report.
  const std::string good = "MVAR52" + std::string(kRequestNo) + kReportID;
  const struct {
    std::string target;
    int status;
  } cases[] = {
      {page + "ReportID=MVAR52&MainTable=" + good, 200},
      {page + "ReportID=mvar52&ExtName=&MainTable=mvar52" + std::string(kRequestNo) + kReportID,
       200},
      {page + "ReportID=MVAR52&MainTable=MVAR52../secret", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52..%2F..%2Fsecret", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52%2e%2e%2fsecret", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52%2fetc%2fpasswd", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52R1%00R10001", 400},
      {page + "ReportID=MVAR52%00&MainTable=MVAR52R1R10001", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52" + std::string(300, '1'), 400},
      {page + "ReportID=MVAR52&MainTable=" + good + "&UserID=" + std::string(300, 'u'), 400},
      {page + "ReportID=XYZ99&MainTable=XYZ99R1R10001", 400},
      {page + "ReportID=..%2FMVAR52&MainTable=..%2FMVAR52R1R10001", 400},
      {page + "ReportID=MVAR52&MainTable=OTHERR1R10001", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52" + std::string(kRequestNo) + "202403060001", 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52R1R10001.txt", 400},
      {page + "ReportID=MVAR52&ExtName=.txt&MainTable=MVAR52R1R10001.txt", 400},
      {page + "ReportID=MVAR52&ReportID=MVAR5&MainTable=" + good, 400},
      {page + "MainTable=" + good, 400},
      {page + "ReportID=MVAR52", 400},
      {page, 400},
      {page + "ReportID=MVAR52&MainTable=MVAR52R9999999999R99999990001", 404},
      {page + "ReportID=MVAR52&MainTable=MVAR52R1R10001", 404},  // a link out of the folder
      {"/Server/../secret.html", 404},
      {"/secret.html", 404},
      {"/Server/ReportView_aspx?ReportID=MVAR52&MainTable=" + good, 404},
  };
  // 400 is for queries that do not name a report by the rules: a bad or repeated ReportID, a
  // MainTable not starting with it, dots, slashes, NUL, overlong values or another extension; 404
  // is for well-formed names with no page, or a page that is a link out of the folder.
  for (const auto& c : cases) {
    const httplib::Result answer = Fetch(c.target);
    ASSERT_TRUE(answer) << c.target;
    EXPECT_EQ(answer->status, c.status) << c.target << "\n" << answer->body;
    EXPECT_EQ(answer->body.find("SECRET"), std::string::npos) << c.target;
    if (c.status == 400) {
      // Refusals answer plain text, so a 400 body is never served as a page.
      EXPECT_EQ(answer->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    }
  }
}

// The daemon's report site lives and ends with the daemon.
TEST_F(WebReportSite, TheDaemonServesItsSiteUntilItStops) {
  // Stopping the in-process site frees its port, and the daemon is started on that same port so
  // the address is known before it runs.
  site_->Stop();
  const int port = site_->Port();  // free again, and known to bind
  ox::appserver::test::DaemonProcess daemon(ox::appserver::test::WriteDaemonConfig(
      data_.path(), "HttpPort=" + std::to_string(port) + "\n"));
  const std::string target = "/Server/ReportView.aspx?ReportID=MVAR52&MainTable=MVAR52" +
                             std::string(kRequestNo) + kReportID;
  const httplib::Result answer = Fetch(target);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  daemon.Kill(SIGTERM);
  // Once the daemon has stopped on SIGTERM, nothing listens on the port any more, and the httplib
  // result must be empty.
  EXPECT_FALSE(Fetch(target));
}

}  // namespace
