// The small window shown while a designed report opens: its caption as a red line and
// the "find file" animation, in the middle of the form that opened it.
#pragma once

#include "framework/OxForm.h"
#include "ui/Animate.h"
#include "ui/Label.h"

namespace ox {

class TfrmRunningWinC : public TOxForm {
 public:
  OX_CLASS_INFO()
  explicit TfrmRunningWinC(TComponent* owner);

  // Starts or stops the animation.
  void SetAnimateActive(bool active);

  TLabel* Label1() const { return FLabel1.get(); }
  TAnimate* Animate1() const { return FAnimate1.get(); }

 private:
  ComponentRef<TLabel> FLabel1;
  ComponentRef<TAnimate> FAnimate1;
};

}  // namespace ox
