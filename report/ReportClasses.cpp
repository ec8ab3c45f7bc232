/*
 * Registers the report's form class, after the framework's classes, once per process through a
 * static once_flag.
 */
#include "report/ReportClasses.h"

#include <mutex>

#include "framework/FrameworkClasses.h"
#include "report/MVAR52CF.h"

namespace ox {

void RegisterReportClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterFrameworkClasses();
    RegisterClass(TfrmMVAR52::StaticClassInfo());
  });
}

}  // namespace ox
