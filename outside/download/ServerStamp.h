// When a file was changed, as the host's file list stamps the server copy of a module,
// compared with the local copy's modification time.
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace ox::download {

// Reads a stamp in local time: "yyyymmdd", "yyyymmddhhnnss", or the numbers year,
// month, day and optionally hour, minute, second and milliseconds separated by any of
// " -/:.T" ("2024/03/05 10:20:30", "2024-03-05T10:20:30.456"). Milliseconds count for
// nothing. Nothing when the text is no such stamp or names no real moment.
std::optional<std::time_t> ReadServerStamp(std::string_view stamp);

// Whether the server copy stamped `modify` must be fetched for the local file (a
// Windows path text; a ".dll" name stands for the library file of this system): when
// the local file is missing or older than the stamp. An unreadable stamp tells of no
// newer copy.
bool IsServerCopyNewer(std::string_view modify, std::string_view localFile);

}  // namespace ox::download
