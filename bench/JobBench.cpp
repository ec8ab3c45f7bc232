// Building a job on an option form whose selection panel lists 1,000 work orders: the
// arrays filled and checked, and the texts recovered from a Big5 interface into a GB
// database; and the material variance form's job with 1,000 listed work orders, widened
// for the server as a submission sends it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "lib/LibStrs.h"
#include "report/MVAR52CF.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

// An option form with one condition of its own: the work orders, listed.
class TfrmBenchJob : public TfrmBaseGene {
 public:
  OX_CLASS_INFO()
  using TfrmBaseGene::TfrmBaseGene;

  void InitProgram() override {
    TfrmBaseGene::InitProgram();
    AddEntries(1);
  }
  bool GetParamDescriptions(Variant& descs, int offset) override {
    if (!TfrmBaseGene::GetParamDescriptions(descs, offset)) return false;
    descs[1] = VarArrayOf({Panel().Caption(), "spWork"});
    return true;
  }
  bool GetParamValues(Variant& values, int offset) override {
    if (!TfrmBaseGene::GetParamValues(values, offset)) return false;
    GetPanelValue(Panel(), values, 1);
    return true;
  }
  TSelectPanel& Panel() const { return *dynamic_cast<TSelectPanel*>(FindComponent("spWork")); }

 protected:
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseGene::ResourceTexts(texts);
    texts.push_back(R"(inherited frmMVAbench: TfrmBenchJob
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object spWork: TSelectPanel
        Caption = 'Work orders'
        Style = sp_Discrete
      end
    end
  end
end
)");
  }
};

const ClassInfo& TfrmBenchJob::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmBenchJob>("TfrmBenchJob", &TfrmBaseGene::StaticClassInfo()).build();
  return info;
}

// state.range(0): 1 for a Big5 interface on a GB database, 0 for GB throughout.
void BM_BuildJobOf1000WorkOrders(benchmark::State& state) {
  test::TestMachine machine{936};
  machine.InstallClient(state.range(0) != 0 ? "[CodePage]\r\nUICodePage=950\r\nDBCodePage=936\r\n"
                                            : "[CodePage]\r\nUICodePage=936\r\nDBCodePage=936\r\n");
  Owned<TfrmBenchJob> form{CreateForm<TfrmBenchJob>(nullptr)};
  form->SetModulePath("C:\\Prog\\MVAR52C.so");
  form->InitProgram();
  form->Panel().SetColumnsAutoSize(false);
  for (int i = 0; i < 1000; ++i)
    form->Panel().AddItem({"WO" + std::to_string(100000 + i), "Work order " + std::to_string(i)});
  form->edPrintDate()->SetText("2024/05/01");
  for (auto _ : state) {
    if (!form->BuildJobParams()) state.SkipWithError("the job was not built");
    benchmark::DoNotOptimize(form->JobParams);
  }
}
BENCHMARK(BM_BuildJobOf1000WorkOrders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
