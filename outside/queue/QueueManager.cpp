// QueueManagerC.so: the queue manager's automation class "QueueManagerC.Class1", found
// through the registry file:
//   [HKEY_CLASSES_ROOT\QueueManagerC.Class1\InprocServer32]
//   @="QueueManagerC.dll"
//   "Factory"="CreateQueueManager"
//   "Reports"="C:\\Reports\\"   ; optional: the folder the server module writes reports to
// OpenReport([[request, report, user, product], user, flag]) opens the report's file
// <report>.html, else .xlsx, else .csv, from that folder (C:\Reports\ without the value):
// with a display the system's viewer gets it through xdg-open; without one a line on
// standard error says what would have been opened. The answer is 0 when the report was
// handed on, 1 when its number is no plain file name or no file of it exists, 2 when the
// viewer could not be started.
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "platform/OleAuto.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"

extern char** environ;

namespace {

using namespace ox;

constexpr int kOpened = 0;
constexpr int kNoReport = 1;
constexpr int kNoViewer = 2;

// A report number names files: letters and digits only, so it never leaves the folder.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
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
    const std::string report = VarToStr(request[0][1]);
    if (!PlainName(report)) return kNoReport;
    for (const char* kind : {".html", ".xlsx", ".csv"}) {
      const std::filesystem::path file = folder_ / (report + kind);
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
