// The in-process server as a real component: the class found through the registry
// file's InprocServer32 entry (the one the build writes), its library loaded and its
// factory called, its store and code page taken from the server configuration.
#include <gtest/gtest.h>

#include "outside/appserver/ReportCounter.h"
#include "platform/CodePage.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/support/TestMachine.h"

namespace ox::appserver {
namespace {

TEST(InprocServerTest, TheRegisteredComponentServesTheConfiguredStore) {
  const ox::test::TestMachine machine(1252);
  test::RegisterBuiltComponent(machine, "[AppServer]\r\nDatabase=jobs.db\r\n");

  const Variant first = CreateOleObject(kReportCounterProgId);
  const Variant second = CreateOleObject(kReportCounterProgId);
  const std::string number = OleCall(first, "Request", {test::SampleJob(u"进程内")}).asString();
  ASSERT_NE(number, "ERROR") << OleCall(first, "ErrorDescript").asString();
  Variant scheme = VarArrayOf({u"月末", u"u1", u"20240305", u"MVAR52", u"ed01", u"v", false});
  EXPECT_EQ(OleCall(second, "InsertConTable", {ByRef(scheme)}).asString(), "");
  // Both objects share the configured store, as the daemon on that file would.
  const ServerStore store(machine.driveC().path() / "srv/jobs.db");
  const std::optional<JobRecord> stored = store.FindEntry(number);
  ASSERT_TRUE(stored);
  EXPECT_EQ(WideToUtf8(stored->job[2][1].asWide()), "进程内");
  ASSERT_EQ(store.Schemes("u1", "MVAR52").size(), 1u);
  EXPECT_EQ(store.Schemes("u1", "MVAR52")[0].name, Gb("月末"));
}

TEST(InprocServerTest, WithoutTheEntryTheClassIsUnknown) {
  const ox::test::TestMachine machine;
  try {
    CreateOleObject(kReportCounterProgId);
    ADD_FAILURE() << "made an object of an unregistered class";
  } catch (const EOleSysError& error) {
    EXPECT_NE(error.Message().find("Invalid class string"), std::string::npos);
  }
}

}  // namespace
}  // namespace ox::appserver
