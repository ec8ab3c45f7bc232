/*
 * Builds a ModuleRunner that loads the job's server module from one folder and hands its
 * controller a 12-element job array made from the stored entry. An exception or the controller's
 * own message becomes the outcome. The library and the controller live only for one job.
 */
#include "outside/appserver/ModuleRunner.h"

#include <dlfcn.h>

#include <memory>
#include <utility>

#include "framework/ServerModule.h"
#include "platform/CodePage.h"

namespace ox::appserver {

namespace {

struct CloseLibrary {
  void operator()(void* library) const { dlclose(library); }
};

// A program code names a file: letters and digits only.
bool PlainProgram(const std::string& program) {
  for (char ch : program)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
      return false;
  // Every other character is refused, which keeps '/' and '.' out, so the name cannot leave the
  // folder; e.g. "AB12" gives folder/AB12S.so, and an empty code is refused.
  return !program.empty();
}

// The job variant [header, descriptions, values (, period, dynamic fields)] as the
// array a report job hands the module.
Variant ModuleJob(const JobRecord& job, int codePage) {
  const Variant& values = job.job[2];
  const int count = values.isArray() ? values.array().bounds(1).count() : 0;
  return VarArrayOf({job.number, "", job.company, job.user, job.database, values, count, "R",
                     "0001", 0, 0, std::to_string(codePage)});
}

ModuleOutcome RunModule(const std::filesystem::path& folder, int codePage, const JobRecord& job) {
  if (!PlainProgram(job.program)) return {false, "no server module for " + job.program};
  const std::filesystem::path file = folder / (job.program + "S.so");
  // A server path, not a client's Windows name: loaded as it stands.
  const std::unique_ptr<void, CloseLibrary> library(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library) return {false, "no server module " + file.string() + ": " + dlerror()};
  const auto getController =
      reinterpret_cast<GetSvrControllerProc>(dlsym(library.get(), "GetSvrController"));
  if (getController == nullptr) return {false, file.string() + " exports no GetSvrController"};
  if (!job.job.isArray() || job.job.array().bounds(1).high < 2)
    return {false, "the job holds no condition values"};
  // Declared after library, the controller is destroyed before the library is closed, so its code
  // is still loaded while it is deleted.
  const std::unique_ptr<TServerModuleController> controller(getController());
  ModuleOutcome outcome{true, {}};
  try {
    controller->Run(ModuleJob(job, codePage));
  } catch (const std::exception& error) {
    outcome = {false, error.what()};
  }
  std::u16string message;
  // The message is asked for even after a failed Run; a non-empty message replaces the exception
  // text.
  controller->GetMessage(message);
  if (!message.empty()) outcome.message = WideToUtf8(message);
  return outcome;
}

}  // namespace

ModuleRunner ServerModuleRunner(std::filesystem::path folder, int codePage) {
  return [folder = std::move(folder), codePage](const JobRecord& job) {
    return RunModule(folder, codePage, job);
  };
}

}  // namespace ox::appserver
