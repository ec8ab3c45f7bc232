// mvar52-host as its own process, with a machine of its own: drive C, the registry file
// and the data folder ($MVAR52_DATA: the host's ERP database and the reports) in a
// temporary folder, the in-process server and the queue manager registered there by
// scripts/register-server.sh, the server's database beside its INI file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestMachine.h"

namespace ox::host::test {

struct HostRun {
  int exitCode = -1;
  std::string output;                 // stdout
  std::vector<nlohmann::json> lines;  // stdout, one JSON value a line
  std::string errors;                 // stderr
};

class HostProcess {
 public:
  HostProcess() {
    const std::filesystem::path server = folder_.path() / "server";
    std::filesystem::create_directories(server);
    std::ofstream(server / "mvar52-appserver.ini") << "[AppServer]\nDatabase=jobs.db\n";
    const std::string command =
        Environment() + " '" OX_SOURCE_DIR "/scripts/register-server.sh' '" + Bin().string() +
        "' '" + (server / "mvar52-appserver.ini").string() + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  static std::filesystem::path Bin() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
  }
  std::filesystem::path driveC() const { return folder_.path() / "drive_c"; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  // Runs "mvar52-host ARGS... run SCRIPT" (or the given subcommand words) and collects
  // its output. Arguments must not hold a single quote.
  HostRun Run(const std::vector<std::string>& args, const std::string& script = {}) const {
    std::string command = Environment() + " '" + (Bin() / "mvar52-host").string() + "' --data '" +
                          (folder_.path() / "host").string() + "'";
    for (const std::string& arg : args)
      command += " '" + arg + "'";
    if (!script.empty()) {
      const std::filesystem::path file = folder_.Write("script.txt", script);
      command += " run '" + file.string() + "'";
    }
    command += " 2>'" + (folder_.path() / "errors.txt").string() + "'";
    HostRun run;
    FILE* out = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
      text.append(buffer, n);
    const int status = ::pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    std::ifstream errors(folder_.path() / "errors.txt");
    run.errors.assign(std::istreambuf_iterator<char>(errors), {});
    return run;
  }

 private:
  std::string Environment() const {
    return "OX_DRIVE_C='" + driveC().string() + "' MVAR52_DATA='" + folder_.path().string() + "'";
  }

  ox::test::TempDir folder_;
};

}  // namespace ox::host::test
