/*
 * Reads the [AppServer] section of the server's INI file into a ServerConfig, starting from the
 * struct's defaults and overriding only the keys that are present. Each value is checked against a
 * range as it is read, and the first bad one raises EConfigError naming the file, the key and the
 * reason. ConfigReader wraps the parsed data; Size and Duration adapt its Number to size and
 * millisecond fields. InprocConfigFile picks which file an in-process component reads.
 */
#include "outside/appserver/ServerConfig.h"

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"

namespace ox::appserver {

namespace {

// Keys are looked up only in this section; the same keys under other sections are ignored.
constexpr std::string_view kSection = "AppServer";

class ConfigReader {
 public:
  ConfigReader(const std::filesystem::path& file, IniData ini)
      : file_(file), ini_(std::move(ini)) {}

  // The key's text, trimmed; nothing when the key is missing or blank.
  std::optional<std::string> Text(std::string_view key) const {
    const IniData::Entry* entry = ini_.FindEntry(kSection, key);
    // A blank value counts as missing, so "Port=" keeps the default instead of failing the parse.
    if (entry == nullptr || TrimBlanks(entry->value).empty()) return std::nullopt;
    return std::string(TrimBlanks(entry->value));
  }

  // A whole number in [low, high], or the fallback when the key is missing.
  std::int64_t Number(std::string_view key, std::int64_t fallback, std::int64_t low,
                      std::int64_t high) const {
    const std::optional<std::string> text = Text(key);
    if (!text) return fallback;
    std::int64_t value = 0;
    if (!TryStrToInt64(*text, value) || value < low || value > high)
      Fail(key, "\"" + *text + "\" is not a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    return value;
  }

  bool Flag(std::string_view key, bool fallback) const {
    const std::optional<std::string> text = Text(key);
    if (!text) return fallback;
    // Case is ignored for ASCII, so "yes" and "True" are accepted; any other text, such as "2",
    // raises.
    const std::string upper = UpperAscii(*text);
    if (upper == "Y" || upper == "YES" || upper == "1" || upper == "TRUE") return true;
    if (upper == "N" || upper == "NO" || upper == "0" || upper == "FALSE") return false;
    Fail(key, "\"" + *text + "\" is neither Y nor N");
  }

  [[noreturn]] void Fail(std::string_view key, const std::string& why) const {
    throw EConfigError(file_.string() + ": [AppServer] " + std::string(key) + ": " + why);
  }

 private:
  // Held by reference, so the path must outlive the reader; ReadServerConfig passes its own
  // argument.
  const std::filesystem::path& file_;
  IniData ini_;
};

// Upper bound for values stored in an int; Duration uses 1 as its lower bound, so zero or negative
// timeouts are rejected.
constexpr std::int64_t kMaxInt = std::numeric_limits<int>::max();

std::size_t Size(const ConfigReader& r, std::string_view key, std::size_t fallback,
                 std::int64_t low, std::int64_t high) {
  // Every caller passes a non-negative low bound, so the cast to size_t cannot wrap.
  return static_cast<std::size_t>(r.Number(key, static_cast<std::int64_t>(fallback), low, high));
}

net::Millis Duration(const ConfigReader& r, std::string_view key, net::Millis fallback) {
  return net::Millis(r.Number(key, fallback.count(), 1, kMaxInt));
}

}  // namespace

ServerConfig ReadServerConfig(const std::filesystem::path& file, bool mustExist) {
  ServerConfig config;
  // The default database sits beside the configuration file even when that file is missing; a
  // configured absolute path replaces the folder under std::filesystem's operator/.
  config.database = file.parent_path() / config.database;
  std::error_code error;
  // A failed existence check counts as "does not exist" and does not throw.
  if (!std::filesystem::exists(file, error)) {
    if (mustExist) throw EConfigError("Configuration file " + file.string() + " does not exist");
    return config;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EConfigError("Cannot read the configuration file " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  const ConfigReader r(file, IniData::Parse(text.str()));
  if (const auto db = r.Text("Database")) config.database = file.parent_path() / *db;
  DaemonOptions& d = config.daemon;
  if (const auto address = r.Text("ListenAddress")) d.address = *address;
  d.port = static_cast<int>(r.Number("Port", d.port, 0, 65535));
  d.maxFrame =
      Size(r, "MaxFrameBytes", d.maxFrame, 4096, std::numeric_limits<std::uint32_t>::max());
  // The lower bound is the frame limit just read, so the budget always has room for one largest
  // frame; MaxFrameBytes must therefore be read first. With MaxFrameBytes=1048576,
  // MaxBytesInFlight=65536 is refused.
  d.maxBytesInFlight =
      Size(r, "MaxBytesInFlight", d.maxBytesInFlight, static_cast<std::int64_t>(d.maxFrame),
           std::numeric_limits<std::int64_t>::max());
  d.maxConnections = Size(r, "MaxConnections", d.maxConnections, 1, 100000);
  d.maxPerAddress = Size(r, "MaxConnectionsPerAddress", d.maxPerAddress, 1, 100000);
  d.ioTimeout = Duration(r, "IoTimeoutMs", d.ioTimeout);
  d.idleTimeout = Duration(r, "IdleTimeoutMs", d.idleTimeout);
  config.store.durable = r.Flag("Durable", config.store.durable);
  config.sqlType = static_cast<int>(r.Number("SQLType", config.sqlType, -kMaxInt, kMaxInt));
  config.codePage = static_cast<int>(r.Number("CodePage", config.codePage, 1, 65535));
  // A number within 1..65535 is still refused unless the platform knows it as a code page.
  if (!IsValidCodePage(config.codePage))
    r.Fail("CodePage", std::to_string(config.codePage) + " is no code page this server knows");
  config.queueInterval = Duration(r, "QueueIntervalMs", config.queueInterval);
  config.runModules = r.Flag("RunModules", config.runModules);
  if (const auto address = r.Text("HttpAddress")) config.web.address = *address;
  config.web.port = static_cast<int>(r.Number("HttpPort", config.web.port, 0, 65535));
  return config;
}

std::filesystem::path InprocConfigFile(std::string_view progId,
                                       const std::filesystem::path& libraryFolder) {
  TRegistry registry(HKEY_CLASSES_ROOT);
  // An empty or missing "Config" value under the class's InprocServer32 key falls back to the
  // default file name beside the library.
  if (registry.OpenKeyReadOnly(std::string(progId) + "\\InprocServer32"))
    if (const std::string named = registry.ReadString("Config"); !named.empty())
      return ToNativePath(named);
  return libraryFolder / kConfigFileName;
}

}  // namespace ox::appserver
