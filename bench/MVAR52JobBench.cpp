// The material variance form's job with 1,000 listed work orders: built and widened for
// the server as a submission sends it.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/SelectPnl.h"
#include "lib/LibStrs.h"
#include "report/MVAR52CF.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

void BM_BuildAndWidenMVAR52JobOf1000WorkOrders(benchmark::State& state) {
  test::TestMachine machine{936};
  Owned<TfrmMVAR52> form{CreateForm<TfrmMVAR52>(nullptr)};
  form->SetModulePath("C:\\Prog\\MVAR52C.so");
  form->InitProgram();
  form->ed01()->SetText("2024/03");
  TSelectPanel& orders = *form->Sp02();
  orders.SetColumnsAutoSize(false);
  orders.SetUserChoice(false);
  for (int i = 0; i < 1000; ++i)
    orders.AddItem({"01  -" + PadR(std::to_string(100000 + i), {11})});
  for (auto _ : state) {
    if (!form->BuildJobParams()) state.SkipWithError("the job was not built");
    benchmark::DoNotOptimize(OxStrToWideString(form->JobParams, 936));
  }
}
BENCHMARK(BM_BuildAndWidenMVAR52JobOf1000WorkOrders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox
