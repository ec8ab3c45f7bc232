// The condition form of the material variance summary report (program MVAR52): the
// year-month, the work orders as a range or a list picked from the work-order costs,
// and whether material, labour and overhead are reported apart. Scheduling, report
// options and submission come from the report option form.
#pragma once

#include <string>

#include "framework/BaseRpt.h"

namespace ox {

class TBitCheckBox;
class TSelectPanel;

class TfrmMVAR52 : public TfrmBaseRpt {
 public:
  OX_CLASS_INFO()
  explicit TfrmMVAR52(TComponent* owner);

  // "A" while the work orders are a range, "B" while they are a list.
  std::string LookupMode;

  void InitProgram() override;
  bool InitForm(const Variant& params) override;
  bool GetParamDescriptions(Variant& descs, int offset) override;
  bool GetParamValues(Variant& values, int offset) override;
  // F2 in the work-order panel: the work orders of the chosen year-month.
  void F2KeyPressed(std::uint16_t key, TWinControl* control) override;

  TDBLabel* lbl01() const { return Flbl01.get(); }
  TMaskEdit* ed01() const { return Fed01.get(); }
  TSelectPanel* Sp02() const { return FSp02.get(); }
  TBitCheckBox* chk03() const { return Fchk03.get(); }

 private:
  template <typename Step>
  bool Guarded(Step step);
  void LookupWorkOrders(TWinControl& control);

  ComponentRef<TDBLabel> Flbl01;
  ComponentRef<TMaskEdit> Fed01;
  ComponentRef<TSelectPanel> FSp02;
  ComponentRef<TBitCheckBox> Fchk03;
};

}  // namespace ox
