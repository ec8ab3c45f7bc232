// The application server's configuration: an INI file of its own (section
// [AppServer]), each key overridable on the command line. docs/appserver.md lists the
// keys. The daemon and the in-process server read the same file, so both serve the
// same store.
#pragma once

#include <filesystem>
#include <string>

#include "outside/appserver/ServerDaemon.h"
#include "outside/appserver/ServerStore.h"
#include "outside/appserver/WebReportServer.h"

namespace ox::appserver {

// A configuration that cannot be used: the message names the file, the key and why.
class EConfigError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EConfigError"; }
};

inline constexpr std::string_view kConfigFileName = "mvar52-appserver.ini";

struct ServerConfig {
  std::filesystem::path database = "mvar52-appserver.db";
  DaemonOptions daemon;
  StoreOptions store;
  int sqlType = 0;
  int codePage = 936;  // of the narrow texts the server reads and answers
  net::Millis queueInterval{1000};
  // Due jobs run in the server modules beside the server program; else they wait as
  // runnable.
  bool runModules = false;
  // The report site (docs/appserver.md); port 0: no site.
  WebOptions web;
};

// The configuration of `file`; keys it lacks keep their defaults, and a relative
// database path is taken from the file's folder. A file that does not exist gives the
// defaults when `mustExist` is false. Raises EConfigError for a file that cannot be
// read or a value out of range.
ServerConfig ReadServerConfig(const std::filesystem::path& file, bool mustExist = true);

// The configuration file of the in-process component `progId` loaded from
// `libraryFolder`: the registry entry's "Config", else kConfigFileName beside the library.
std::filesystem::path InprocConfigFile(std::string_view progId,
                                       const std::filesystem::path& libraryFolder);

}  // namespace ox::appserver
