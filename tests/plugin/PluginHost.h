// A host program's side of the plug-in for tests: the built MVAR52C.so opened by path
// as the reference host opens it, the host application object the forms
// talk to, and the controller's events as the host receives them. The host shares only
// the platform library with the plug-in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "outside/host/PluginLibrary.h"
#include "platform/Machine.h"
#include "platform/OleAuto.h"
#include "plugin/include/MVAR52Controller.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/support/HostLookup.h"
#include "tests/support/TestMachine.h"

namespace ox::test {

// The host application object: answers message texts and records which were asked; its
// lookup window answers the forms' F2.
class HostApplication : public AutoObject {
 public:
  HostApplication() {
    AddMethod("GetMessage", 2, [this](std::span<Variant> args) {
      asked.push_back(args[0].asString() + ";" + args[1].asString());
      return Variant("text of " + args[0].asString() + args[1].asString());
    });
    AddMethod("VersionType", 0, [](std::span<Variant>) { return Variant(1); });
    AddMethod("ProductID", 0, [](std::span<Variant>) { return Variant(3); });
    AddMethod("Com_Counter", 0, [](std::span<Variant>) { return Variant(); });
    AddMethod("Com_Validator", 0, [](std::span<Variant>) { return Variant(); });
    AddMethod("Com_F2Window", 0,
              [this](std::span<Variant>) { return Variant(DispatchPtr(lookupWindow)); });
  }
  std::vector<std::string> asked;
  std::shared_ptr<LookupWindow> lookupWindow = std::make_shared<LookupWindow>();
};

struct Events {
  std::vector<int> codes;
  static void Note(void* data, std::int32_t code, TDLLBaseController*) {
    static_cast<Events*>(data)->codes.push_back(code);
  }
};

// The host's parameters of CreateForm, the first `count` of them.
inline Variant HostParams(int count) {
  const Variant all[] = {"tester", "C01", "DB01", 0, "reserved"};
  Variant params = VarArrayCreate({0, count - 1});
  for (int i = 0; i < count; ++i)
    params[i] = all[i];
  return params;
}

// A host with the plug-in loaded, its controller made and given the host application
// object and the event handler, and the reference server the form connects to: over
// TCP, or made in this process for the address "127.0.0.1".
class HostedPlugin : public ::testing::Test {
 protected:
  explicit HostedPlugin(bool inProcessServer = false) {
    if (inProcessServer) {
      appserver::RegisterReportCounterClass(server.database());
      machine.InstallClient("[Server Information]\r\nComputerName=127.0.0.1\r\n");
    } else {
      machine.InstallClient("[Server Information]\r\nComputerName=localhost\r\nServerPort=" +
                            std::to_string(server.StartDaemon()) + "\r\n");
    }
    controller->ApplicationObject = Variant(DispatchPtr(host));
    controller->OnEvent = {&Events::Note, &events};
  }
  ~HostedPlugin() override { delete controller; }

  TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  // Opened by its file name beside the test programs; construction fails without the export.
  host::PluginLibrary plugin{RunningProgramFile().parent_path() / "MVAR52C.so"};
  TDLLBaseController* controller = plugin.NewController();
  std::shared_ptr<HostApplication> host = std::make_shared<HostApplication>();
  Events events;
};

}  // namespace ox::test
