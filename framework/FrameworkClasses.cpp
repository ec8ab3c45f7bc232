/*
 * Registers, once per process, the control and language classes and then the framework's own form
 * and controller classes. TOxForm's constructor calls it, so the classes are registered before any
 * of these forms is built.
 */
#include "framework/FrameworkClasses.h"

#include <mutex>

#include "controls/ControlClasses.h"
#include "framework/BaseRpt.h"
#include "framework/GeneConditionCF.h"
#include "framework/OxForm.h"
#include "framework/RunningWinCF.h"
#include "lang/LangClasses.h"
#include "lang/LanguageController.h"

namespace ox {

void RegisterFrameworkClasses() {
  // call_once turns every later call from a form constructor into a no-op, even when made from
  // several threads.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterLangClasses();
    for (const ClassInfo* info :
         {&TOxLangController::StaticClassInfo(), &TOxForm::StaticClassInfo(),
          &TfrmBaseGene::StaticClassInfo(), &TfrmBaseOpt::StaticClassInfo(),
          &TfrmBaseRpt::StaticClassInfo(), &TfrmGeneCondition::StaticClassInfo(),
          &TfrmRunningWinC::StaticClassInfo()})
      RegisterClass(*info);
  });
}

}  // namespace ox
