// QueueManagerC.so: the queue manager's automation class "QueueManagerC.Class1", found
// through the registry file:
//   [HKEY_CLASSES_ROOT\QueueManagerC.Class1\InprocServer32]
//   @="QueueManagerC.dll"
//   "Factory"="CreateQueueManager"
//   "Reports"="C:\\Reports\\"   ; optional: the folder the server module writes reports to
// OpenReport([[request, report, user, product], user, flag]) opens the report the server
// module wrote for that request and report ID, named as the module names it
// (ReportStem), as <stem>.html, else .xlsx, else .csv, from that folder (by default
// C:\Reports\ ): with a display the system's viewer gets it through xdg-open;
// without one a line on standard error says what would have been opened. The answer is
// 0 when the report was handed on, 1 when the request was refused ("ERROR"), its names
// are no plain file names or no file of it exists, 2 when the viewer could not be
// started.
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "outside/module/ModuleFolders.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/OleAuto.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"

extern char** environ;

namespace {

using namespace ox;

constexpr int kOpened = 0;
constexpr int kNoReport = 1;
constexpr int kNoViewer = 2;

// The file stem of the report, as the server module names it; empty when the request
// was refused or a name could leave the folder.
std::string ReportStemOf(const Variant& report) {
  const std::string requestNo = VarToStr(report[0]);
  // A refused request produced no report: a file left by an earlier one is not this one.
  if (requestNo.empty() || SameTextAscii(requestNo, "ERROR")) return {};
  try {
    return module::ReportStem(requestNo, VarToStr(report[1]));
  } catch (const Exception&) {
    return {};
  }
}

std::filesystem::path ReportFolder(const char* progId) {
  TRegistry registry(HKEY_CLASSES_ROOT);
  std::string folder;
  if (registry.OpenKeyReadOnly(std::string(progId) + "\\InprocServer32"))
    folder = registry.ReadString("Reports");
  return ToNativePath(folder.empty() ? "C:\\Reports\\" : folder);
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Starts the viewer without a shell between, so no character of the path is read as
// shell syntax; xdg-open hands the file on and returns.
bool StartViewer(const std::filesystem::path& file) {
  std::string program = "xdg-open";
  std::string path = file.string();
  std::array<char*, 3> argv{program.data(), path.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class QueueManager : public AutoObject {
 public:
  explicit QueueManager(std::filesystem::path folder) : folder_(std::move(folder)) {
    AddMethod("OpenReport", 1, [this](std::span<Variant> args) { return Variant(Open(args[0])); });
  }

 private:
  int Open(const Variant& request) const {
    const std::string stem = ReportStemOf(request[0]);
    if (stem.empty()) return kNoReport;
    for (const char* kind : {".html", ".xlsx", ".csv"}) {
      const std::filesystem::path file = folder_ / (stem + kind);
      std::error_code error;
      if (!std::filesystem::is_regular_file(file, error)) continue;
      if (!HasDisplay()) {
        std::fprintf(stderr, "QueueManagerC: no display; would open %s\n", file.c_str());
        return kOpened;
      }
      return StartViewer(file) ? kOpened : kNoViewer;
    }
    return kNoReport;
  }

  std::filesystem::path folder_;
};

}  // namespace

// The factory the registry entry names (the signature platform/OleAuto.h fixes).
extern "C" ox::DispatchObject* CreateQueueManager(const char* progId);

extern "C" ox::DispatchObject* CreateQueueManager(const char* progId) {
  try {
    return new QueueManager(ReportFolder(progId));
  } catch (...) {
    return nullptr;
  }
}
