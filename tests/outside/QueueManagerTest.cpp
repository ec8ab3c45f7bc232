// The queue manager as a real component: its class found through the registry entry the
// build writes, its library loaded, the report's file handed to the viewer or, without a
// display, only named; and the report the server module writes for a design run being
// the one it opens, with the registry entry the registration script writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/OleAuto.h"
#include "platform/Variant.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

// Sets an environment variable for a scope (unsets it for nullopt), then puts it back.
class EnvScope {
 public:
  EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvScope() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// OpenReport with the arguments the report form passes.
int Open(const std::string& report, const std::string& requestNo = "R0000001234") {
  const Variant manager = CreateOleObject("QueueManagerC.Class1");
  const Variant request =
      VarArrayOf({VarArrayOf({requestNo, report, "tester", 3}), "tester", true});
  return OleCall(manager, "OpenReport", {request}).asInteger();
}

class QueueManagerTest : public ::testing::Test {
 protected:
  QueueManagerTest() {
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string built = test::ReadFileText(bin / "QueueManagerC.reg");
    machine.WriteRegistry(built.substr(built.find('[')) + "\"Reports\"=\"C:\\\\Out\\\\\"\r\n");
  }

  test::TestMachine machine{936};
  EnvScope x{"DISPLAY", std::nullopt};
  EnvScope wayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(QueueManagerTest, WithoutADisplayTheReportIsNamedOnly) {
  machine.WriteFile("C:\\Out\\R0000001234_R00000010001.csv", "a,b\n");
  machine.WriteFile("C:\\Out\\R0000001234_R00000010001.html", "<p>report</p>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Open("R00000010001"), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("would open " +
                      (machine.driveC().path() / "Out" / "R0000001234_R00000010001.html").string()),
            std::string::npos)
      << told;
}

TEST_F(QueueManagerTest, AMissingUnsafeOrRefusedReportIsNotOpened) {
  machine.WriteFile("C:\\secret.html", "x");
  machine.WriteFile("C:\\Out\\ERROR_ERROR0001.html", "an earlier refused request's report");
  const struct Case {
    const char* requestNo;
    const char* report;
  } cases[] = {{"R0000001234", "R00000020001"}, {"R0000001234", ""}, {"R0000001234", "..\\secret"},
               {"R0000001234", "../secret"},    {"../..", "secret"}, {"ERROR", "ERROR0001"},
               {"error", "ERROR0001"},          {"", "0001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.requestNo) + " " + c.report);
    EXPECT_EQ(Open(c.report, c.requestNo), 1);
  }
}

TEST_F(QueueManagerTest, WithADisplayTheViewerGetsTheFile) {
  const std::filesystem::path tools = machine.driveC().path() / "tools";
  const std::filesystem::path seen = machine.driveC().path() / "seen.txt";
  machine.WriteFile("C:\\tools\\xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen.string() +
                                               "'\nexit \"${VIEWER_EXIT:-0}\"\n");
  ::chmod((tools / "xdg-open").c_str(), 0755);
  machine.WriteFile("C:\\Out\\R0000001234_R00000010001.xlsx", "book");
  const EnvScope display{"DISPLAY", ":0"};
  const EnvScope path{"PATH", tools.string()};
  EXPECT_EQ(Open("R00000010001"), 0);
  EXPECT_EQ(test::ReadFileText(seen),
            (machine.driveC().path() / "Out" / "R0000001234_R00000010001.xlsx").string());
  const EnvScope failing{"VIEWER_EXIT", "3"};
  EXPECT_EQ(Open("R00000010001"), 2);
}

// A design run: the module writes the report of request and report ID into its folder;
// the registration script points the queue manager at that folder; OpenReport with the
// arguments the form passes names the very file the module wrote.
TEST(QueueManagerReportTest, TheReportTheModuleWroteIsTheOneOpened) {
  test::TestMachine machine{936};
  const test::TempDir data;
  const EnvScope dataFolder{"MVAR52_DATA", data.path().string()};
  const EnvScope x{"DISPLAY", std::nullopt};
  const EnvScope wayland{"WAYLAND_DISPLAY", std::nullopt};
  std::filesystem::create_directories(data.path() / "host");
  test::MakeSampleDatabase(data.path() / "host/sample-erp.db",
                           std::filesystem::path(OX_SOURCE_DIR) / "outside/host/sample");
  Variant values = VarArrayCreate({1, 7});
  values[1] = "2024/02";
  values[2] = VarArrayOf({std::string(1, '\x04'), "01-00001", "01-00100"});
  values[3] = "A";
  values[4] = "N";
  const Variant job = VarArrayOf(
      {"20240305000017", "", "C01", "796", "DB01", values, 7, "R", "202403050001", 1, 0, "936"});
  std::string written;
  ASSERT_TRUE(test::ServerModuleFile(OX_BIN_DIR).Run(job, written)) << written;

  const std::string registration = "OX_REGISTRY='" + machine.driveC().path().string() +
                                   "/registry.reg' '" OX_SOURCE_DIR
                                   "/scripts/register-server.sh' '" +
                                   std::string(OX_BIN_DIR) + "' >/dev/null";
  ASSERT_EQ(std::system(registration.c_str()), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Open("202403050001", "20240305000017"), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "QueueManagerC: no display; would open " + written + "\n");
  EXPECT_EQ(written, (data.path() / "host/reports/20240305000017_202403050001.html").string());
}

}  // namespace
}  // namespace ox
