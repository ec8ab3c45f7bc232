// Which backend runs, decided in one place. A program that links a windowing backend
// offers it with RegisterBackend; it is installed when the environment has a display
// (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set) and OX_BACKEND is not "null" or
// "none". Otherwise the null backend stays in force and every control runs headless;
// tests never register a backend, so they stay headless whatever the shell has set.
#pragma once

#include <string>

#include "ui/Backend.h"

namespace ox {

// The environment the choice reads.
struct BackendEnvironment {
  std::string oxBackend;       // OX_BACKEND
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string qpaPlatform;     // QT_QPA_PLATFORM

  static BackendEnvironment FromProcess();
};

// Whether a registered windowing backend is to be used.
bool WantsWindows(const BackendEnvironment& environment);

// Offers the program's backend (kept alive by the caller until it is uninstalled):
// installs it when WantsWindows for the process's environment. Answers whether it did.
bool RegisterBackend(Backend& backend);

// Puts a backend in force without the choice (null: the null backend): the peers of
// the existing forms are destroyed, the new backend's services replace the previous
// ones, and the forms that are showing get peers of the new backend. A program
// uninstalls its backend (InstallBackend(nullptr)) before destroying it.
void InstallBackend(Backend* backend);

// The backend in force.
Backend& CurrentBackend();

}  // namespace ox
