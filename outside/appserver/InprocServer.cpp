// ReportCounterS.so: the application server as an in-process component. The registry
// file names it for the class "ReportCounterS.dmReportCounter":
//   [HKEY_CLASSES_ROOT\ReportCounterS.dmReportCounter\InprocServer32]
//   @="ReportCounterS.dll"
//   "Factory"="CreateReportCounter"
//   "Config"="Z:\srv\mvar52-appserver.ini"   ; optional
// The build writes this entry as bin/ReportCounterS.reg; scripts/register-server.sh
// adds it to the registry file. Its objects serve the methods of the daemon on the same
// store: the configuration named by "Config", else mvar52-appserver.ini beside this
// library (absent: the defaults, the database beside the library), gives the database,
// the code page and the rest. Jobs are stored here; the daemon or "run-due" runs them.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "outside/appserver/ReportCounter.h"
#include "outside/appserver/ServerConfig.h"
#include "platform/DateTime.h"

namespace {

using namespace ox;
using namespace ox::appserver;

std::filesystem::path ThisLibraryFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&ThisLibraryFolder), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  return std::filesystem::absolute(info.dli_fname).parent_path();
}

// The context every object of this process shares, made with the first object. A
// failure is kept and told again to every later creation.
std::shared_ptr<const ServerContext> SharedContext(const char* progId) {
  static std::once_flag once;
  static std::shared_ptr<const ServerContext> context;
  static std::string failure;
  std::call_once(once, [progId] {
    try {
      const std::filesystem::path file = InprocConfigFile(progId, ThisLibraryFolder());
      const ServerConfig config = ReadServerConfig(file, false);
      auto made = std::make_shared<ServerContext>();
      made->store = std::make_shared<ServerStore>(config.database, config.store);
      made->clock = [] { return Now(); };
      made->sqlType = config.sqlType;
      made->codePage = config.codePage;
      context = std::move(made);
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  if (!context) std::fprintf(stderr, "ReportCounterS: %s\n", failure.c_str());
  return context;
}

}  // namespace

// The factory the registry entry names (the signature platform/OleAuto.h fixes).
extern "C" ox::DispatchObject* CreateReportCounter(const char* progId);

extern "C" ox::DispatchObject* CreateReportCounter(const char* progId) {
  try {
    const std::shared_ptr<const ServerContext> context = SharedContext(progId);
    return context ? new ReportCounter(context) : nullptr;
  } catch (...) {
    return nullptr;
  }
}
