// mvar52-appserver: the reference application server (see outside/appserver/Cli.h).
#include <filesystem>
#include <iostream>

#include "outside/appserver/Cli.h"

// The executable's own path, read through the proc file system's link; on failure it is empty, and
// so is the folder passed on.
int main(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return ox::appserver::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr, program.parent_path());
}
