// The daemon mvar52-appserver as its own process, for tests that kill it or measure
// its memory: started with a configuration file on any free loopback port.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ox::appserver::test {

class DaemonProcess {
 public:
  // Starts "mvar52-appserver --config <config> serve" from beside this test program
  // and waits for its "listening on" line.
  explicit DaemonProcess(const std::filesystem::path& config) {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mvar52-appserver";
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string configText = config.string();
    const char* argv[] = {"mvar52-appserver", "--config", configText.c_str(), "serve", nullptr};
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) throw std::runtime_error("cannot start " + program.string());
    output_ = ::fdopen(out[0], "r");
    char line[256] = {};
    // "listening on 127.0.0.1:PORT"
    if (std::fgets(line, sizeof(line), output_) == nullptr)
      throw std::runtime_error("the daemon ended before listening");
    const std::string text = line;
    port_ = std::stoi(text.substr(text.rfind(':') + 1));
  }
  ~DaemonProcess() {
    Kill(SIGKILL);
    if (output_ != nullptr) std::fclose(output_);
  }
  DaemonProcess(const DaemonProcess&) = delete;
  DaemonProcess& operator=(const DaemonProcess&) = delete;

  int port() const { return port_; }

  // The largest resident set the process has had, in KiB (VmHWM).
  long PeakResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
  }

  // Sends the signal and waits for the process to end.
  void Kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  int port_ = 0;
};

// A loopback port free at this moment, for a listener that needs its port named.
inline int FreeLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

// A configuration file for a daemon on any free loopback port and the given database.
inline std::filesystem::path WriteDaemonConfig(const std::filesystem::path& folder,
                                               const std::string& extra = "") {
  const std::filesystem::path file = folder / "mvar52-appserver.ini";
  std::ofstream(file) << "[AppServer]\nDatabase=jobs.db\nPort=0\nQueueIntervalMs=600000\n" << extra;
  return file;
}

}  // namespace ox::appserver::test
