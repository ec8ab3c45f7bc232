// The server module of the material variance summary: runs a job array into the report
// files and tells, through GetMessage, where they are or why there are none.
#include <filesystem>
#include <string>

#include "framework/ServerModule.h"
#include "outside/module/ModuleFolders.h"
#include "outside/module/ReportFiles.h"
#include "platform/CodePage.h"

namespace ox::module {

namespace {

class TMVAR52Controller : public TServerModuleController {
 public:
  void GetMessage(std::u16string& message) override { message = Utf8ToWide(message_); }

  void Run(const Variant& job) override {
    message_.clear();
    try {
      const VarianceConditions conditions = ReadConditions(job);
      const std::filesystem::path folder = ReportFolder();
      const std::string stem = ReportStem(conditions.requestNo, conditions.reportID);
      const VarianceReport report = LoadVarianceReport(DatabaseFile(), conditions);
      std::filesystem::create_directories(folder);
      const auto paths = WriteReportFiles(LayOut(report), folder / stem);
      message_ = paths.front().string();
    } catch (const std::exception& error) {
      message_ = error.what();
      throw;
    }
  }

 private:
  std::string message_;
};

}  // namespace

}  // namespace ox::module

extern "C" __attribute__((visibility("default"))) ox::TServerModuleController* GetSvrController() {
  return new ox::module::TMVAR52Controller();
}
