// mvar52-host: the reference host. Loads the plug-in by path, answers it as the ERP
// client's application object from the sample database, and drives its form from a
// script or, for the common case, fills the named controls and submits (docs/host.md).
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "outside/host/HostScript.h"
#include "outside/host/HostSession.h"
#include "outside/host/ServerJobs.h"
#include "outside/module/ModuleFolders.h"
#include "platform/Machine.h"
#ifdef OX_HOST_WINDOW
#include "outside/host/HostWindow.h"
#endif

namespace {

using namespace ox;
using namespace ox::host;

// Only a daemon on this machine: "localhost", 127.x or ::1, and a port. "127.0.0.1"
// names the in-process server to the form, so the daemon is reached as "localhost".
std::string LoopbackServer(const std::string& server) {
  const std::size_t colon = server.rfind(':');
  if (colon == std::string::npos || colon + 1 == server.size())
    throw CLI::ValidationError("--server", "expected HOST:PORT");
  std::string host = server.substr(0, colon);
  const std::string port = server.substr(colon + 1);
  if (port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5 ||
      std::stoi(port) == 0 || std::stoi(port) > 65535)
    throw CLI::ValidationError("--server", "bad port \"" + port + "\"");
  if (host == "[::1]" || host == "::1" || host.rfind("127.", 0) == 0) host = "localhost";
  if (host != "localhost")
    throw CLI::ValidationError("--server", "only loopback servers are reached");
  return host + ":" + port;
}

nlohmann::json Submit(HostSession& session,
                      const std::vector<std::pair<std::string, std::string>>& values) {
  nlohmann::json report;
  report["open"] = session.Open();
  if (report["open"] == 0) {
    session.SetVisible(true);
    for (const auto& [name, value] : values) {
      if (GetWindowClassName(session.Control(name)).find("CheckBox") != std::string::npos) {
        session.Check(name, value == "Y");
      } else {
        session.SetText(name, value);
      }
    }
    session.Click("btnOk");
  }
  const nlohmann::json result = session.Result();
  report["resultCode"] = result["resultCode"];
  report["reply"] = result["resultValue"];
  report["messages"] = session.Boxes();
  report["events"] = session.events();
  report["job"] = session.StoredJob();
  return report;
}

int PrintServerJobs(const HostOptions& options, bool json) {
  const std::filesystem::path config = ServerConfigOf(options);
  if (config.empty()) throw Exception("a daemon's jobs are read through --server-config");
  const nlohmann::json list = ListJobs(config);
  if (json)
    std::cout << list.dump(2) << "\n";
  else
    PrintJobs(list, std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"mvar52-host: the reference host of the MVAR52C plug-in"};
  HostOptions options;
  options.plugin = RunningProgramFile().parent_path() / "MVAR52C.so";
  options.scripts = RunningProgramFile().parent_path() / "host-sample";
  // Where the report's server module looks for the ERP database, unless told otherwise.
  options.data = module::HostFolder();
  app.add_option("--plugin", options.plugin, "the plug-in file");
  app.add_option("--data", options.data, "folder of the sample database and the client's files");
  app.add_option("--lang", options.language, "message language: zh-CN, zh-TW or en")
      ->check(CLI::IsMember({"zh-CN", "zh-TW", "en"}));
  app.add_option("--server", options.server,
                 "a daemon HOST:PORT on this machine instead of the in-process server")
      ->transform([](std::string value) { return LoopbackServer(value); });
  app.add_option("--server-config", options.serverConfig,
                 "the server's INI file, to read the stored job");
  app.add_option("--user", options.user);
  app.add_option("--company", options.company);
  app.add_option("--database", options.database);
  app.require_subcommand(1);

  std::vector<std::string> assignments;
  CLI::App* submit =
      app.add_subcommand("submit", "fill the named controls, confirm, print one JSON object");
  submit->add_option("values", assignments, "NAME=VALUE ...");
  std::string scriptFile;
  CLI::App* run = app.add_subcommand("run", "run a script (\"-\": standard input), JSON lines out");
  run->add_option("script", scriptFile)->required();
  bool json = false;
  CLI::App* jobs = app.add_subcommand(
      "jobs", "list the server's jobs with their status and the paths of their reports");
  jobs->add_flag("--json", json, "one JSON array");
  bool window = false;
  app.add_flag("--window", window,
               "show the form in a real window while driving it (with a display)");
#ifdef OX_HOST_WINDOW
  CLI::App* show = app.add_subcommand(
      "show", "open the form in a real window for a person, print one JSON object when closed");
#endif
  CLI11_PARSE(app, argc, argv);

  // The client machine of the language, unless the environment says otherwise: the
  // plug-in keeps its narrow texts in the system code page.
  const char* codePage = options.language == "en"      ? "1252"
                         : options.language == "zh-TW" ? "950"
                                                       : "936";
  setenv("OX_ACP", codePage, 0);
#ifdef OX_HOST_WINDOW
  window = window || show->parsed();
#endif
  // Driving stays headless unless a window is asked for: a modal form nobody answers is
  // cancelled then, instead of waiting for a person.
  if (!window) setenv("OX_BACKEND", "none", 1);
  try {
    if (jobs->parsed()) return PrintServerJobs(options, json);
    if (run->parsed() && scriptFile != "-" && !std::filesystem::is_regular_file(scriptFile))
      throw Exception("script " + scriptFile + ": no such file");
    HostSession session(options);
#ifdef OX_HOST_WINDOW
    if (window) UseLookupDialog(session);
    if (show->parsed()) {
      nlohmann::json report;
      report["open"] = session.Open();
      if (report["open"] == 0) {
        session.SetVisible(true);
        WaitWhileShowing(session);
      }
      report["result"] = session.Result();
      report["job"] = session.StoredJob();
      std::cout << report.dump(2) << "\n";
      return 0;
    }
#endif
    if (submit->parsed()) {
      std::cout << Submit(session, NamedValues(assignments, 0)).dump(2) << "\n";
      return 0;
    }
    if (scriptFile == "-") return RunScript(session, std::cin, std::cout);
    std::ifstream in(scriptFile);
    return RunScript(session, in, std::cout);
  } catch (const std::exception& error) {
    std::cerr << "mvar52-host: " << error.what() << "\n";
    return 2;
  }
}
