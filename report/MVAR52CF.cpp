#include "report/MVAR52CF.h"

#include "report/ReportClasses.h"

namespace ox {

namespace form_resources {
extern const std::string_view MVAR52CF;  // MVAR52CF.dfm
}  // namespace form_resources

const ClassInfo& TfrmMVAR52::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmMVAR52>("TfrmMVAR52", &TfrmBaseGene::StaticClassInfo())
          .creatable()
          .resource(form_resources::MVAR52CF)
          .build();
  return info;
}

TfrmMVAR52::TfrmMVAR52(TComponent* owner) : TfrmBaseGene(owner) {
  RegisterReportClasses();
}

}  // namespace ox
