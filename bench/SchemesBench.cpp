// Condition schemes of the material variance form against the reference server over
// TCP: the scheme list of a user with 1,000 schemes loaded into the pane, and a scheme
// applied to the form's controls (the work orders as a range, and as 1,000 rows).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/SelectPnl.h"
#include "lib/LibStrs.h"
#include "net/SocketTransport.h"
#include "report/MVAR52CF.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/framework/FormHost.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

// A machine whose client reaches a daemon on loopback, and the form initialised there.
struct SchemeBench {
  SchemeBench() {
    machine.InstallClient("[Server Information]\r\nComputerName=localhost\r\nServerPort=" +
                          std::to_string(server.StartDaemon()) + "\r\n");
    form.reset(CreateForm<TfrmMVAR52>(nullptr));
    form->SetModulePath("C:\\Prog\\MVAR52C.so");
    form->HostObject = Variant(DispatchPtr(host));
    ok = form->InitForm(VarArrayOf({"tester", "C01", "DB01", 0, "reserved"}));
  }
  ~SchemeBench() {
    form.reset();
    server.StopDaemon();
    SetSocketTransport(previous);
  }

  test::TestMachine machine{936};
  appserver::test::ServerHarness server{machine.driveC().path() / "server.db"};
  SocketTransport previous = net::InstallSocketTransport();
  std::shared_ptr<test::Host> host =
      std::make_shared<test::Host>(std::make_shared<test::Settings>());
  Owned<TfrmMVAR52> form;
  bool ok = false;
};

void BM_LoadListOf1000Schemes(benchmark::State& state) {
  SchemeBench bench;
  if (!bench.ok) return state.SkipWithError("the form did not connect");
  for (int i = 0; i < 1000; ++i)
    bench.server.store().SaveScheme(
        {"scheme " + std::to_string(i), "tester", "MVAR52", "ed01.text;", "202403\r\n", "20240305"},
        false);
  for (auto _ : state) {
    if (!bench.form->LoadSchemeList()) state.SkipWithError("the list was not loaded");
  }
  if (bench.form->lstCondition()->Items()->Count() != 1000) state.SkipWithError("rows missing");
}
BENCHMARK(BM_LoadListOf1000Schemes)->Unit(benchmark::kMillisecond);

// range(0): the work orders listed in the scheme (0: the scheme holds a range).
void BM_ApplySchemeToTheForm(benchmark::State& state) {
  test::TestMachine machine{936};
  Owned<TfrmMVAR52> form{CreateForm<TfrmMVAR52>(nullptr)};
  form->SetModulePath("C:\\Prog\\MVAR52C.so");
  form->InitProgram();
  form->BuildSchemeControlList();
  TSelectPanel& orders = *form->Sp02();
  orders.SetColumnsAutoSize(false);
  form->ed01()->SetText("2024/03");
  orders.SetUserChoice(state.range(0) == 0);
  orders.edBegin()->SetText("01  -00001");
  orders.edFinal()->SetText("01  -00009");
  for (int i = 0; i < state.range(0); ++i)
    orders.AddItem({"01  -" + PadR(std::to_string(100000 + i), {11})});
  const std::string values = form->SchemeValueText(form->SchemeControls);
  for (auto _ : state) {
    if (!form->ApplySchemeText(form->SchemeControls, values))
      state.SkipWithError("the scheme was not applied");
  }
}
BENCHMARK(BM_ApplySchemeToTheForm)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox
