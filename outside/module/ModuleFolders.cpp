/*
 * Derives the shared folder paths from the environment on every call, with no caching, so a
 * changed variable affects the next call. HostFolder, DatabaseFile and ReportFolder all build on
 * DataFolder. ReportStem turns a request number and a report ID into a file stem and refuses
 * anything that is not a plain name.
 */
#include "outside/module/ModuleFolders.h"

#include <cstdlib>

#include "platform/Exceptions.h"

namespace ox::module {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable counts the same as an empty one.
  return value != nullptr ? value : "";
}

// Only ASCII letters, digits, "-" and "_" pass, so ".", "/" and every byte of a non-ASCII
// character are refused. An empty text fails as well.
bool PlainName(const std::string& text) {
  for (char ch : text) {
    const bool plain = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                       (ch >= 'a' && ch <= 'z') || ch == '-' || ch == '_';
    if (!plain) return false;
  }
  return !text.empty();
}

}  // namespace

std::filesystem::path DataFolder() {
  const std::string data = Environment("MVAR52_DATA");
  if (!data.empty()) return data;
  const std::string xdg = Environment("XDG_DATA_HOME");
  const std::string home = Environment("HOME");
  const std::filesystem::path base =
      !xdg.empty() ? std::filesystem::path(xdg)
                   : std::filesystem::path(home.empty() ? "." : home) / ".local/share";
  return base / "mvar52";
}

std::filesystem::path HostFolder() {
  return DataFolder() / "host";
}

std::filesystem::path DatabaseFile() {
  return HostFolder() / "sample-erp.db";
}

std::filesystem::path ReportFolder() {
  return HostFolder() / "reports";
}

std::string ReportStem(const std::string& requestNo, const std::string& reportID) {
  // Defaults are applied before the check. Request "" with report "7" gives the stem "MVAR52_7".
  const std::string request = requestNo.empty() ? "MVAR52" : requestNo;
  const std::string report = reportID.empty() ? "0001" : reportID;
  if (!PlainName(request) || !PlainName(report))
    throw Exception("报表文件名不正确：" + request + "_" + report);
  return request + "_" + report;
}

}  // namespace ox::module
