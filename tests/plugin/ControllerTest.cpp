// A host built against the controller header loads the built plug-in with dlopen, finds
// GetController by name and drives the report form through the controller alone, the
// way the ERP client does. The host shares only the platform library with the plug-in:
// it sees the form through its window handle and the host application object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WinMessages.h"
#include "tests/plugin/PluginHost.h"

namespace ox {
namespace {

class ControllerTest : public test::HostedPlugin {
 protected:
  void PumpMessages() { ProcessMessages(); }
};

TEST_F(ControllerTest, WithoutAFormEveryOperationIsHarmless) {
  std::u16string version = u"unchanged";
  controller->GetVersion(version);
  EXPECT_EQ(version, u"unchanged");
  EXPECT_EQ(controller->GetVisible(), 0);
  EXPECT_EQ(controller->GetHandle(), 0);
  Variant result;
  controller->ShowFormModal(result);
  EXPECT_EQ(result.asInteger(), 2);
  Variant info = "untouched";
  EXPECT_EQ(controller->GetInfo(info), -1);
  EXPECT_EQ(info.asString(), "untouched");
  EXPECT_EQ(controller->Execute(VarArrayOf({0, 1})), -1);
  EXPECT_EQ(controller->Notify(5, Variant()), -1);
  EXPECT_TRUE(controller->IsFormFreed());
  controller->SetVisible(-1);
  controller->FreeForm();
  controller->SignalHost();
  EXPECT_EQ(events.codes, (std::vector<int>{320}));
}

TEST_F(ControllerTest, FourHostParametersCloseTheFormAndFail) {
  EXPECT_EQ(controller->CreateForm(test::HostParams(4)), -1);
  EXPECT_EQ(host->asked, (std::vector<std::string>{"E;000038", "E;000038", "E;000006"}));
  EXPECT_EQ(events.codes, (std::vector<int>{256}));
  PumpMessages();  // the posted close frees the form
  EXPECT_TRUE(controller->IsFormFreed());
  EXPECT_EQ(events.codes, (std::vector<int>{256, 304}));
  EXPECT_EQ(controller->ResultCode, 0);
}

TEST_F(ControllerTest, WithoutAServerToReachCreatingTheFormFails) {
  // "127.0.0.1" names the server object made in this process; none is registered here.
  machine.InstallClient("[Server Information]\r\nComputerName=127.0.0.1\r\n");
  EXPECT_EQ(controller->CreateForm(test::HostParams(5)), -1);
  EXPECT_EQ(host->asked, (std::vector<std::string>{"E;000006"}));
  PumpMessages();
  EXPECT_TRUE(controller->IsFormFreed());
}

TEST_F(ControllerTest, CreatingTheFormAgainKeepsTheFormsOwnHandlers) {
  // A host that retries after a failure, or calls twice, then shows, hides and frees.
  EXPECT_EQ(controller->CreateForm(test::HostParams(4)), -1);
  controller->CreateForm(test::HostParams(5));
  controller->CreateForm(test::HostParams(5));
  controller->SetVisible(-1);
  controller->SetVisible(0);
  PumpMessages();
  controller->FreeForm();
  EXPECT_TRUE(controller->IsFormFreed());
  EXPECT_EQ(events.codes, (std::vector<int>{256, 272, 288, 304}));
}

TEST_F(ControllerTest, AFormIsCreatedShownDrivenAndCancelled) {
  ASSERT_EQ(controller->CreateForm(test::HostParams(5)), 0);
  EXPECT_TRUE(host->asked.empty());
  std::u16string version;
  controller->GetVersion(version);
  EXPECT_EQ(version, u"870401-0.00.00");
  Variant info;
  ASSERT_EQ(controller->GetInfo(info), 0);
  EXPECT_EQ(info[0].asString(), "tester");
  EXPECT_EQ(info[1].asString(), "C01");
  EXPECT_EQ(info[2].asString(), "MVAR52");

  controller->SetVisible(-1);
  EXPECT_EQ(controller->GetVisible(), -1);
  const HWND form = reinterpret_cast<HWND>(controller->GetHandle());
  EXPECT_EQ(GetForegroundWindow(), form);
  EXPECT_EQ(events.codes, (std::vector<int>{256, 272}));

  EXPECT_EQ(controller->Notify(7, Variant()), -1);
  EXPECT_EQ(controller->Notify(5, VarArrayOf({0})), 0);
  EXPECT_EQ(controller->Execute(Variant::Null()), -1);
  EXPECT_EQ(controller->Execute(VarArrayOf({0, VarArrayOf({0})})), 0);

  // Cancel: a click on the form's Cancel button, found by name through its window.
  const HWND cancel = FindChildWindow(form, "btnCancel");
  ASSERT_NE(cancel, nullptr);
  SendMessage(cancel, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
  SendMessage(cancel, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  PumpMessages();
  EXPECT_TRUE(controller->IsFormFreed());
  EXPECT_EQ(controller->ResultCode, 2);
  EXPECT_EQ(events.codes.back(), 304);
}

TEST_F(ControllerTest, EscapeClosesTheFormWithResultZero) {
  ASSERT_EQ(controller->CreateForm(test::HostParams(5)), 0);
  controller->SetVisible(-1);
  const HWND form = reinterpret_cast<HWND>(controller->GetHandle());
  SendMessage(form, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpMessages();
  EXPECT_TRUE(controller->IsFormFreed());
  EXPECT_EQ(controller->ResultCode, 0);
}

}  // namespace
}  // namespace ox
