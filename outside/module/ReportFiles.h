// Writes the laid-out report as an HTML page, a CSV file (UTF-8 with its byte-order
// mark, so spreadsheets read the Chinese texts) and an Excel workbook.
#pragma once

#include <filesystem>
#include <vector>

#include "outside/module/ReportTable.h"

namespace ox::module {

// Writes <stem>.html, <stem>.csv and <stem>.xlsx; answers the three paths. Raises
// Exception when a file cannot be written.
std::vector<std::filesystem::path> WriteReportFiles(const ReportTable& table,
                                                    const std::filesystem::path& stem);

}  // namespace ox::module
