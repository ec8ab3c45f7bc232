/*
 * Gives the running-window form its class description, binding the Label1 and Animate1 components
 * of its form resource to the form's references, and lets callers start or stop the animation.
 */
#include "framework/RunningWinCF.h"

#include <string_view>

namespace ox {

namespace form_resources {
extern const std::string_view RunningWinCF;  // RunningWinCF.dfm
}  // namespace form_resources

const ClassInfo& TfrmRunningWinC::StaticClassInfo() {
  using F = TfrmRunningWinC;
  // Built once, on the first call, with TOxForm's description as its parent.
  static const ClassInfo info = ClassBuilder<F>("TfrmRunningWinC", &TOxForm::StaticClassInfo())
                                    .resource(form_resources::RunningWinCF)
                                    .component("Label1", &F::FLabel1)
                                    .component("Animate1", &F::FAnimate1)
                                    .build();
  return info;
}

TfrmRunningWinC::TfrmRunningWinC(TComponent* owner) : TOxForm(owner) {}

void TfrmRunningWinC::SetAnimateActive(bool active) {
  Animate1()->SetActive(active);
}

}  // namespace ox
