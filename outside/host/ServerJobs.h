// What the application server keeps, read through the server's own store (the one its
// operator's listing reads) from the configuration the host's server uses: the jobs
// mvar52-host prints for "jobs" and after a submission, and the condition schemes its
// data check looks up.
#pragma once

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "outside/appserver/ServerStore.h"
#include "outside/host/HostSession.h"

namespace ox::host {

// The server's configuration file: --server-config, else, for the in-process server,
// the component's own; empty for a daemon without --server-config.
std::filesystem::path ServerConfigOf(const HostOptions& options);

// The report files of a job that ended "done": its message names the HTML file, the
// other kinds of the report are beside it. Only files that exist.
std::vector<std::filesystem::path> ReportPaths(const appserver::JobRecord& job);

// Every entry: number, kind ("job" or "request"), program, status, runs, moment, message
// and the report files.
nlohmann::json ListJobs(const std::filesystem::path& config);
// The same, one line per entry for a terminal.
void PrintJobs(const nlohmann::json& jobs, std::ostream& out);

// The entry of `number` with its whole job variant; null when there is none.
nlohmann::json FindJob(const std::filesystem::path& config, const std::string& number);

// The scheme stored under [name, user, program] (the form's texts, narrow or wide), as
// those three texts in UTF-8; none when the server keeps no such scheme or the host has
// no server configuration. The key is taken into the server's code page as the server
// takes the keys it stores, so the texts match byte for byte.
std::optional<std::array<std::string, 3>> StoredScheme(const std::filesystem::path& config,
                                                       const Variant& key);

}  // namespace ox::host
