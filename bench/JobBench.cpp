// Building a job on a job form whose selection panel lists 1,000 work orders: the
// arrays filled and checked, and the texts recovered from a Big5 interface into a GB
// database; a periodic job built and widened for the server as OK sends it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "framework/BaseOpt.h"
#include "lib/LibStrs.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

// A job form with one condition of its own: the work orders, listed.
class TfrmBenchJob : public TfrmBaseOpt {
 public:
  OX_CLASS_INFO()
  using TfrmBaseOpt::TfrmBaseOpt;

  void InitProgram() override {
    TfrmBaseOpt::InitProgram();
    AddEntries(1);
  }
  bool GetParamDescriptions(Variant& descs, int offset) override {
    if (!TfrmBaseOpt::GetParamDescriptions(descs, offset)) return false;
    descs[1] = VarArrayOf({Panel().Caption(), "spWork"});
    return true;
  }
  bool GetParamValues(Variant& values, int offset) override {
    if (!TfrmBaseOpt::GetParamValues(values, offset)) return false;
    GetPanelValue(Panel(), values, 1);
    return true;
  }
  TSelectPanel& Panel() const { return *dynamic_cast<TSelectPanel*>(FindComponent("spWork")); }

 protected:
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseOpt::ResourceTexts(texts);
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
      ClassBuilder<TfrmBenchJob>("TfrmBenchJob", &TfrmBaseOpt::StaticClassInfo()).build();
  return info;
}

// The form with 1,000 work orders listed, its client installed for a Big5 interface
// (`big5`) or GB throughout.
Owned<TfrmBenchJob> MakeForm(const test::TestMachine& machine, bool big5) {
  machine.InstallClient(big5 ? "[CodePage]\r\nUICodePage=950\r\nDBCodePage=936\r\n"
                             : "[CodePage]\r\nUICodePage=936\r\nDBCodePage=936\r\n");
  Owned<TfrmBenchJob> form{CreateForm<TfrmBenchJob>(nullptr)};
  form->SetModulePath("C:\\Prog\\MVAR52C.so");
  form->InitProgram();
  form->Panel().SetColumnsAutoSize(false);
  for (int i = 0; i < 1000; ++i)
    form->Panel().AddItem({"WO" + std::to_string(100000 + i), "Work order " + std::to_string(i)});
  form->edPrintDate()->SetText("2024/05/01");
  return form;
}

// state.range(0): 1 for a Big5 interface on a GB database, 0 for GB throughout.
void BM_BuildJobOf1000WorkOrders(benchmark::State& state) {
  test::TestMachine machine{936};
  Owned<TfrmBenchJob> form = MakeForm(machine, state.range(0) != 0);
  for (auto _ : state) {
    if (!form->BuildJobParams()) state.SkipWithError("the job was not built");
    benchmark::DoNotOptimize(form->JobParams);
  }
}
BENCHMARK(BM_BuildJobOf1000WorkOrders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A periodic job (every day, from the period page's defaults): built, with its period
// array, and widened from code page 936 as OK hands it to the server.
void BM_BuildAndWidenPeriodicJobOf1000WorkOrders(benchmark::State& state) {
  test::TestMachine machine{936};
  Owned<TfrmBenchJob> form = MakeForm(machine, false);
  form->btnPeriod()->SetDown(true);
  form->btnPeriod()->Click();
  for (auto _ : state) {
    if (!form->BuildJobParams()) state.SkipWithError("the job was not built");
    benchmark::DoNotOptimize(OxStrToWideString(form->JobParams, 936));
  }
}
BENCHMARK(BM_BuildAndWidenPeriodicJobOf1000WorkOrders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox
