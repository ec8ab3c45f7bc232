// Where the report's server module reads and writes: the ERP database of the reference
// host ("sample-erp.db") and the report folder ("reports") below one data folder —
// $MVAR52_DATA when set, else the host's default ($XDG_DATA_HOME or ~/.local/share,
// then mvar52/host).
#pragma once

#include <filesystem>
#include <string>

namespace ox::module {

std::filesystem::path DataFolder();
std::filesystem::path DatabaseFile();
std::filesystem::path ReportFolder();

// The file stem of a job's report: the request number (or "MVAR52" for a direct query)
// and the report ID. Raises Exception for a name that is no plain file name.
std::string ReportStem(const std::string& requestNo, const std::string& reportID);

}  // namespace ox::module
