/*
 * Opens a file or address on the desktop by starting xdg-open as a child process and waiting for
 * it to exit. Only the verb "open" with a non-empty text that does not begin with a dash gets that
 * far, and only while the environment names an X11 or Wayland display.
 */
#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

// The child gets this process's environment, DISPLAY included.
extern char** environ;

namespace ox {
namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

bool DesktopShellOpen(std::string_view verb, std::string_view file) {
  // A leading dash would read as an option of xdg-open, which takes no "--".
  if (verb != "open" || file.empty() || file.front() == '-' || !HasDisplay()) return false;
  std::string program = "xdg-open";
  std::string argument(file);
  // posix_spawnp wants mutable strings, so the texts are first copied into owned buffers.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  // Only a normal exit with status 0 counts; an xdg-open killed by a signal gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ox
