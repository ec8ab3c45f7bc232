#include "report/MVAR52CF.h"

#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "lib/LibStrs.h"
#include "report/ReportClasses.h"

namespace ox {

namespace form_resources {
extern const std::string_view MVAR52CF;  // MVAR52CF.dfm
}  // namespace form_resources

namespace {

// A work order as the panel shows it: the type in 4 places, "-", the number in 11,
// which the edits' mask "!aaaa-aaaaaaaaaaa" fits.
std::string WorkOrderText(const Variant& row) {
  const auto column = [&row](int index) {
    return index <= VarArrayHighBound(row, 1) ? VarToStr(row[index]) : std::string();
  };
  return PadR(column(0), {4}) + "-" + PadR(column(1), {11});
}

}  // namespace

// Runs a step of the form's own; an error in it is recorded and makes the answer false.
template <typename Step>
bool TfrmMVAR52::Guarded(Step step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    return false;
  }
}

const ClassInfo& TfrmMVAR52::StaticClassInfo() {
  using F = TfrmMVAR52;
  static const ClassInfo info = ClassBuilder<F>("TfrmMVAR52", &TfrmBaseRpt::StaticClassInfo())
                                    .creatable()
                                    .resource(form_resources::MVAR52CF)
                                    .component("lbl01", &F::Flbl01)
                                    .component("ed01", &F::Fed01)
                                    .component("Sp02", &F::FSp02)
                                    .component("chk03", &F::Fchk03)
                                    .build();
  return info;
}

TfrmMVAR52::TfrmMVAR52(TComponent* owner) : TfrmBaseRpt(owner) {
  RegisterReportClasses();
}

void TfrmMVAR52::InitProgram() {
  TfrmBaseRpt::InitProgram();
  AddEntries(4);
  SetRequiredFields("ed01");
  SetYearMonthFieldNames("ed01");
}

bool TfrmMVAR52::InitForm(const Variant& params) {
  if (!TfrmBaseRpt::InitForm(params)) return false;
  return Guarded([this] {
    ed01()->SetMaxLength(6);
    TSelectPanel* orders = Sp02();
    orders->SetEditMask("!aaaa-aaaaaaaaaaa;0; ");
    orders->edBegin()->SetMaxLength(16);
    orders->edFinal()->SetMaxLength(16);
    PageEndControls.push_back(chk03());
  });
}

bool TfrmMVAR52::GetParamDescriptions(Variant& descs, int offset) {
  if (!TfrmBaseRpt::GetParamDescriptions(descs, offset)) return false;
  return Guarded([this, &descs] {
    const std::string orders = Sp02()->Caption();
    descs[1] = VarArrayOf({lbl01()->Caption(), "ed01"});
    descs[2] = VarArrayOf({orders, "Sp02"});
    descs[3] = VarArrayOf({orders, "Sp02"});
    descs[4] = VarArrayOf({chk03()->Caption(), "chk03"});
  });
}

bool TfrmMVAR52::GetParamValues(Variant& values, int offset) {
  if (!TfrmBaseRpt::GetParamValues(values, offset)) return false;
  return Guarded([this, &values] {
    const TSelectPanel& orders = *Sp02();
    LookupMode = orders.UserChoice() ? "A" : "B";
    values[1] = ed01()->Text();
    GetPanelValue(orders, values, 2);
    values[3] = LookupMode;
    values[4] = chk03()->Checked() ? "Y" : "N";
  });
}

void TfrmMVAR52::F2KeyPressed(std::uint16_t key, TWinControl* control) {
  TfrmBaseRpt::F2KeyPressed(key, control);
  if (control != nullptr && control->Owner() == Sp02()) LookupWorkOrders(*control);
}

void TfrmMVAR52::LookupWorkOrders(TWinControl& control) {
  TSelectPanel& orders = *Sp02();
  const Variant params = VarArrayOf({NormalizeYearMonth(ed01()->Text())});
  Variant answer;
  if (orders.UserChoice()) {
    LookupData("CSTTB", "01", params, "", false, answer);
    if (answer.isArray() && VarArrayHighBound(answer, 1) >= VarArrayLowBound(answer, 1) &&
        answer[VarArrayLowBound(answer, 1)].isArray())
      control.SetText(WorkOrderText(answer[VarArrayLowBound(answer, 1)]));
    LookupMode = "A";
    return;
  }
  LookupData("CSTTB", "01", params, "", true, answer);
  if (answer.isArray()) {
    for (int r = VarArrayLowBound(answer, 1); r <= VarArrayHighBound(answer, 1); ++r)
      if (answer[r].isArray()) orders.AddItem({WorkOrderText(answer[r])});
  }
  LookupMode = "B";
}

}  // namespace ox
