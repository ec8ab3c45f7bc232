// The queue manager as a real component: its class found through the registry entry the
// build writes, its library loaded, the report's file handed to the viewer or, without a
// display, only named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/OleAuto.h"
#include "platform/Variant.h"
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

class QueueManagerTest : public ::testing::Test {
 protected:
  QueueManagerTest() {
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string built = test::ReadFileText(bin / "QueueManagerC.reg");
    machine.WriteRegistry(built.substr(built.find('[')) + "\"Reports\"=\"C:\\\\Out\\\\\"\r\n");
  }
  int Open(const std::string& report) const {
    const Variant manager = CreateOleObject("QueueManagerC.Class1");
    const Variant request =
        VarArrayOf({VarArrayOf({"R0000001234", report, "tester", 3}), "tester", true});
    return OleCall(manager, "OpenReport", {request}).asInteger();
  }

  test::TestMachine machine{936};
  EnvScope x{"DISPLAY", std::nullopt};
  EnvScope wayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(QueueManagerTest, WithoutADisplayTheReportIsNamedOnly) {
  machine.WriteFile("C:\\Out\\R00000010001.csv", "a,b\n");
  machine.WriteFile("C:\\Out\\R00000010001.html", "<p>report</p>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Open("R00000010001"), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      told.find("would open " + (machine.driveC().path() / "Out" / "R00000010001.html").string()),
      std::string::npos)
      << told;
}

TEST_F(QueueManagerTest, AMissingOrUnsafeReportIsNotOpened) {
  machine.WriteFile("C:\\secret.html", "x");
  for (const std::string report : {"R00000020001", "", "..\\secret", "../secret", "ERROR0001"}) {
    SCOPED_TRACE(report);
    EXPECT_EQ(Open(report), 1);
  }
}

TEST_F(QueueManagerTest, WithADisplayTheViewerGetsTheFile) {
  const std::filesystem::path tools = machine.driveC().path() / "tools";
  const std::filesystem::path seen = machine.driveC().path() / "seen.txt";
  machine.WriteFile("C:\\tools\\xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen.string() +
                                               "'\nexit \"${VIEWER_EXIT:-0}\"\n");
  ::chmod((tools / "xdg-open").c_str(), 0755);
  machine.WriteFile("C:\\Out\\R00000010001.xlsx", "book");
  const EnvScope display{"DISPLAY", ":0"};
  const EnvScope path{"PATH", tools.string()};
  EXPECT_EQ(Open("R00000010001"), 0);
  EXPECT_EQ(test::ReadFileText(seen),
            (machine.driveC().path() / "Out" / "R00000010001.xlsx").string());
  const EnvScope failing{"VIEWER_EXIT", "3"};
  EXPECT_EQ(Open("R00000010001"), 2);
}

}  // namespace
}  // namespace ox
