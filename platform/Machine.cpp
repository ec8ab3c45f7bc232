/*
 * Builds the process-wide machine settings from environment variables the first time Machine() is
 * called, falling back to the process owner, the host name, the locale, the XDG data folder and
 * the real clock. Every other function here reads those shared settings. MachineScope swaps in a
 * new set and puts the saved copy back when it is destroyed. Now and ShellExecute cope with an
 * unset function field, and GetTempPath and HostExeName use a non-empty field before asking the
 * environment or the system.
 */
#include "platform/Machine.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/ShellOpen.h"
#include "platform/WinPath.h"

namespace ox {

namespace {

// An unset variable and one set to the empty text both give the fallback.
std::string EnvOr(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

// The name comes from the password entry of the effective user; without one it comes from USER,
// and otherwise it is empty.
std::string ProcessOwner() {
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr)
    return pw->pw_name;
  return EnvOr("USER", "");
}

std::string HostName() {
  char buffer[256] = {};
  // The buffer starts zeroed and one byte is held back, so the text stays terminated even when the
  // name is cut short. Failure gives an empty name.
  if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return buffer;
}

// The ANSI code page a Windows of the user's language would have.
int CodePageOfLocale() {
  // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty decides, which is the usual
  // POSIX precedence.
  std::string locale = EnvOr("LC_ALL", EnvOr("LC_CTYPE", EnvOr("LANG", "")));
  // rfind from position 0 is a starts-with test: "zh_CN.UTF-8" matches "zh_CN" and gives 936.
  auto startsWith = [&](std::string_view prefix) { return locale.rfind(prefix, 0) == 0; };
  if (startsWith("zh_CN") || startsWith("zh_SG")) return 936;
  if (startsWith("zh_TW") || startsWith("zh_HK") || startsWith("zh_MO")) return 950;
  return 1252;
}

int CodePageFromEnvironment() {
  const std::string text = EnvOr("OX_ACP", "");
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Only a whole decimal number from 1 to 65535 counts. For the empty text, strtol leaves end at
  // the terminator and returns 0, hence the emptiness test. "936" gives 936, while "936x", "0" or
  // "70000" fall back to the locale.
  if (!text.empty() && *end == '\0' && value > 0 && value < 65536) return static_cast<int>(value);
  return CodePageOfLocale();
}

std::filesystem::path DefaultDriveC() {
  std::filesystem::path data = EnvOr("XDG_DATA_HOME", "");
  // Without XDG_DATA_HOME the base is $HOME/.local/share, or /tmp/.local/share when HOME is unset
  // too.
  if (data.empty()) data = std::filesystem::path(EnvOr("HOME", "/tmp")) / ".local/share";
  return data / "mvar52" / "drive_c";
}

TDateTime SystemClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  // tm_gmtoff, the local offset from UTC including daylight saving, turns the UTC seconds into
  // local wall-clock seconds.
  localtime_r(&now.tv_sec, &local);
  // Local seconds since 1970-01-01, then days since 1899-12-30 (25569 days earlier).
  const double localSeconds =
      static_cast<double>(now.tv_sec + local.tm_gmtoff) + static_cast<double>(now.tv_nsec) / 1e9;
  // Example: 12:00 local on 1970-01-01 is 43200 seconds, and 43200 / 86400 + 25569 gives 25569.5.
  return localSeconds / 86400.0 + 25569.0;
}

std::map<char, std::filesystem::path> DrivesFromEnvironment() {
  // C and Z are seeded first, so they always exist; OX_DRIVE_C or OX_DRIVE_Z replace them through
  // the assignment in the loop. Only upper-case letters are looked up.
  std::map<char, std::filesystem::path> drives{{'C', DefaultDriveC()}, {'Z', "/"}};
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("OX_DRIVE_") + letter;
    if (const char* folder = std::getenv(name.c_str()); folder != nullptr && *folder != '\0')
      drives[letter] = folder;
  }
  return drives;
}

}  // namespace

MachineSettings MachineFromEnvironment() {
  MachineSettings settings;
  settings.userName = EnvOr("OX_USER", ProcessOwner());
  settings.computerName = EnvOr("OX_COMPUTER", HostName());
  settings.ansiCodePage = CodePageFromEnvironment();
  settings.drives = DrivesFromEnvironment();
  // The default registry file depends on drive C, so the drives must be filled first.
  settings.registryFile = EnvOr("OX_REGISTRY", (settings.drives['C'] / "registry.reg").string());
  settings.clock = SystemClock;
  settings.shellExecute = DesktopShellOpen;
  return settings;
}

MachineSettings& Machine() {
  // A function-local static is built once on the first call, with initialisation that C++ makes
  // thread-safe. Writes through the returned reference are seen by every later caller.
  static MachineSettings settings = MachineFromEnvironment();
  return settings;
}

// saved_ copies the current settings before the new ones replace them. Nested scopes therefore
// restore in reverse order as their destructors run.
MachineScope::MachineScope(MachineSettings settings) : saved_(Machine()) {
  Machine() = std::move(settings);
}

MachineScope::~MachineScope() {
  Machine() = std::move(saved_);
}

int GetACP() {
  return Machine().ansiCodePage;
}

TDateTime Now() {
  const auto& clock = Machine().clock;
  // An empty clock, as in settings built by hand, falls back to the real clock instead of throwing
  // bad_function_call.
  return clock ? clock() : SystemClock();
}

TDateTime Today() {
  // Dropping the fraction drops the time of day: 45000.75 becomes 45000.
  return std::trunc(Now());
}

std::string GetTempPath() {
  const MachineSettings& machine = Machine();
  // A tempPath set in the settings is returned as it stands, without the trailing backslash being
  // added.
  if (!machine.tempPath.empty()) return machine.tempPath;
  const std::string temp = EnvOr("OX_TEMP", "");
  return IncludeTrailingBackslash(
      temp.empty() ? FromNativePath(std::filesystem::temp_directory_path()) : temp);
}

std::string HostExeName() {
  const MachineSettings& machine = Machine();
  if (!machine.hostExeName.empty()) return machine.hostExeName;
  const std::filesystem::path exe = RunningProgramFile();
  return exe.empty() ? std::string() : FromNativePath(exe);
}

std::filesystem::path RunningProgramFile() {
  std::error_code error;
  // /proc/self/exe is Linux's link to the running executable. The error_code overload reports
  // failure instead of throwing.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe;
}

bool ShellExecute(std::string_view verb, std::string_view file) {
  const auto& shell = Machine().shellExecute;
  // Settings without a shell function give false.
  return shell ? shell(verb, file) : false;
}

}  // namespace ox
