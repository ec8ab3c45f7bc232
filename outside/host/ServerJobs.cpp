/*
 * Reads the application server's job store for the host's "jobs" listing, a single job lookup and
 * the scheme check. ServerConfigOf picks the configuration file. Every other entry point opens a
 * fresh ServerStore from that file's database setting, so no store is kept between calls. ListJobs
 * builds one JSON object per entry and adds the report files that ReportPaths finds beside a
 * finished job's message. PrintJobs only formats that JSON for a terminal. FindJob turns one
 * entry's job variant into JSON through VariantToJson, and StoredScheme compares a three-text key
 * against the store in the server's code page.
 */
#include "outside/host/ServerJobs.h"

#include "outside/appserver/Cli.h"
#include "outside/appserver/ReportCounter.h"
#include "outside/appserver/ServerConfig.h"
#include "outside/appserver/ServerText.h"
#include "outside/host/VariantJson.h"
#include "outside/module/ModuleFolders.h"
#include "platform/DateTime.h"

namespace ox::host {

namespace {

// Builds the store from the settings' database entry. Each call opens its own store.
appserver::ServerStore OpenStore(const appserver::ServerConfig& settings) {
  return appserver::ServerStore(settings.database);
}

appserver::ServerStore OpenStore(const std::filesystem::path& config) {
  return OpenStore(appserver::ReadServerConfig(config, false));
}

}  // namespace

std::filesystem::path ServerConfigOf(const HostOptions& options) {
  // When either option is given, serverConfig is answered unchanged. For a daemon without
  // --server-config the path is therefore empty, and callers must test for that.
  if (!options.serverConfig.empty() || !options.server.empty()) return options.serverConfig;
  // With neither option, the in-process component's configuration is looked up in the plug-in's
  // own folder.
  return appserver::InprocConfigFile(appserver::kReportCounterProgId, options.plugin.parent_path());
}

std::vector<std::filesystem::path> ReportPaths(const appserver::JobRecord& job) {
  std::vector<std::filesystem::path> paths;
  // Only a finished job with a non-empty message can name a report. Any other entry answers an
  // empty list.
  if (job.status != appserver::kDone || job.message.empty()) return paths;
  for (const char* extension : module::kReportExtensions) {
    std::filesystem::path path = job.message;
    // A message of "/r/MVAR52_0001.html" yields the ".html", ".csv" and ".xlsx" siblings, tried in
    // kReportExtensions order.
    path.replace_extension(extension);
    // The error_code overload makes a missing or unreadable file a skipped entry instead of an
    // exception.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) paths.push_back(std::move(path));
  }
  return paths;
}

nlohmann::json ListJobs(const std::filesystem::path& config) {
  nlohmann::json jobs = nlohmann::json::array();
  for (const appserver::JobRecord& e : OpenStore(config).Entries()) {
    nlohmann::json reports = nlohmann::json::array();
    for (const std::filesystem::path& path : ReportPaths(e))
      reports.push_back(path.string());
    // Any entry kind other than Job is listed as "request". The moment becomes text here, so the
    // JSON carries no raw date.
    jobs.push_back({{"number", e.number},
                    {"kind", e.kind == appserver::EntryKind::Job ? "job" : "request"},
                    {"program", e.program},
                    {"status", e.status},
                    {"runs", e.runs},
                    {"moment", FormatDateTime("yyyy-mm-dd hh:nn:ss", e.moment)},
                    {"message", e.message},
                    {"reports", std::move(reports)}});
  }
  return jobs;
}

void PrintJobs(const nlohmann::json& jobs, std::ostream& out) {
  for (const nlohmann::json& job : jobs) {
    // Program, message and report paths go through TerminalSafe. Number, kind, moment and status
    // are printed as the JSON holds them.
    out << job["number"].get<std::string>() << "  " << job["kind"].get<std::string>() << "  "
        << appserver::TerminalSafe(job["program"].get<std::string>()) << "  "
        << job["moment"].get<std::string>() << "  " << job["status"].get<std::string>();
    // The message is printed only when no report file was found. Otherwise the report paths on the
    // following lines already show where the output is.
    if (job["reports"].empty()) {
      const std::string message = job["message"];
      if (!message.empty()) out << "  " << appserver::TerminalSafe(message);
    }
    out << "\n";
    for (const nlohmann::json& path : job["reports"])
      out << "  " << appserver::TerminalSafe(path.get<std::string>()) << "\n";
  }
}

nlohmann::json FindJob(const std::filesystem::path& config, const std::string& number) {
  const std::optional<appserver::JobRecord> entry = OpenStore(config).FindEntry(number);
  // An unknown number answers JSON null rather than throwing.
  if (!entry) return nullptr;
  return {{"number", entry->number}, {"job", VariantToJson(entry->job)}};
}

std::optional<std::array<std::string, 3>> StoredScheme(const std::filesystem::path& config,
                                                       const Variant& key) {
  // An empty config or a key that is not a one-dimensional array of at least three elements
  // answers none before any file is read.
  if (config.empty() || !key.isArray() || key.array().dimCount() != 1 ||
      key.array().bounds(1).count() < 3)
    return std::nullopt;
  const appserver::ServerConfig settings = appserver::ReadServerConfig(config, false);
  const appserver::ServerText text(settings.codePage);
  // The three texts are read from the array's low bound, so 0-based and 1-based keys both work.
  // Elements after the third are ignored.
  const int low = key.array().bounds(1).low;
  const Variant &name = key[low], &user = key[low + 1], &program = key[low + 2];
  // The lookup uses the narrowed texts, and the answer converts the same three variants to UTF-8
  // only after a match.
  if (!OpenStore(settings).SchemeExists(
          {text.Narrow(name), text.Narrow(user), text.Narrow(program)}))
    return std::nullopt;
  return std::array{text.Utf8(name), text.Utf8(user), text.Utf8(program)};
}

}  // namespace ox::host
