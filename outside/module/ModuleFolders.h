// Where the reference programs keep their data and the report's server module reads and
// writes: one data folder — $MVAR52_DATA when set, else $XDG_DATA_HOME (or
// ~/.local/share) then mvar52 — whose "host" folder holds the reference host's ERP
// database ("sample-erp.db") and the report folder ("reports"). The server module, the
// reference host and the queue manager share these rules, so that a report the module
// writes is the one the others find.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace ox::module {

// The kinds of file a report is written as, beside each other under one stem.
inline constexpr std::array<const char*, 3> kReportExtensions = {".html", ".csv", ".xlsx"};

std::filesystem::path DataFolder();
// The reference host's folder: the default of mvar52-host's --data.
std::filesystem::path HostFolder();
std::filesystem::path DatabaseFile();
std::filesystem::path ReportFolder();

// The file stem of a job's report: the request number (or "MVAR52" for a direct query)
// and the report ID. Raises Exception for a name that is no plain file name (letters,
// digits, "-" and "_"), so no report name leaves its folder.
std::string ReportStem(const std::string& requestNo, const std::string& reportID);

}  // namespace ox::module
