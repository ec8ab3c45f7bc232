// The material variance summary form opened as the controller opens it, against the
// reference server made in this process.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "report/MVAR52CF.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/framework/FormHost.h"
#include "tests/support/TestMachine.h"

namespace ox::test {

class MVAR52FormTest : public ::testing::Test {
 protected:
  MVAR52FormTest() {
    HeadlessMessages().Reset();
    appserver::RegisterReportCounterClass(server.database());
    machine.InstallClient("[Server Information]\r\nComputerName=127.0.0.1\r\nServerPort=1\r\n");
  }
  ~MVAR52FormTest() override {
    if (form.get() != nullptr) form->Free();
    HeadlessMessages().Reset();
  }

  // The form initialised and shown on its first page; the one opened before is freed.
  TfrmMVAR52& Open() {
    if (form.get() != nullptr) form->Free();
    auto* made = CreateForm<TfrmMVAR52>(nullptr);
    form = made;
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    made->HostObject = Variant(DispatchPtr(host));
    EXPECT_TRUE(made->InitForm(VarArrayOf({"tester", "C01", "DB01", 0, "reserved"})))
        << made->MessageTexts();
    made->Show();
    return *made;
  }

  TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  std::shared_ptr<Host> host = std::make_shared<Host>(std::make_shared<Settings>());
  ComponentRef<TfrmMVAR52> form;
};

}  // namespace ox::test
