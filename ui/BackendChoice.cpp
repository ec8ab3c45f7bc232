/*
 * Decides from the process environment whether an offered windowing backend is installed, and
 * keeps one record of the backend in force together with the message-box service and modal driver
 * it displaced. Installing follows a fixed order: the peers of every form are destroyed, the
 * displaced services are put back, the new backend takes its services, and only the visible forms
 * get new peers. Until a backend is installed, the record points at a function-local null backend,
 * so CurrentBackend has an object to return at every point.
 */
#include "ui/BackendChoice.h"

#include <cstdlib>

namespace ox {

namespace {

// An unset variable reads as empty, so WantsWindows treats unset and set-to-empty the same way.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

NullBackend& TheNullBackend() {
  static NullBackend backend;
  return backend;
}

// What the installed backend replaced, to be put back when it goes.
struct Installed {
  Backend* backend = &TheNullBackend();
  bool replacedMessages = false;
  MessageBoxService* previousMessages = nullptr;
  bool replacedDriver = false;
  TApplication::ModalDriver previousDriver;
};

Installed& State() {
  static Installed installed;
  return installed;
}

// Only the services that were really replaced are put back. Resetting the record afterwards points
// it at the null backend again and clears both flags.
void RestoreServices(Installed& installed) {
  if (installed.replacedMessages) SetMessageBoxService(installed.previousMessages);
  if (installed.replacedDriver) Application().SetModalDriver(std::move(installed.previousDriver));
  installed = Installed{};
}

// A backend that offers no message boxes, or no driver, leaves that service alone. Its flag stays
// false, so RestoreServices will not touch that service later.
void TakeServices(Installed& installed, Backend& backend) {
  installed.backend = &backend;
  if (MessageBoxService* messages = backend.MessageBoxes()) {
    installed.previousMessages = SetMessageBoxService(messages);
    installed.replacedMessages = true;
  }
  if (TApplication::ModalDriver driver = backend.ModalDriver()) {
    installed.previousDriver = Application().SetModalDriver(std::move(driver));
    installed.replacedDriver = true;
  }
}

}  // namespace

BackendEnvironment BackendEnvironment::FromProcess() {
  return {Variable("OX_BACKEND"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
          Variable("QT_QPA_PLATFORM")};
}

bool WantsWindows(const BackendEnvironment& environment) {
  // OX_BACKEND can only veto. For example, with DISPLAY set and OX_BACKEND "none" the answer is
  // false, while any other OX_BACKEND value leaves the decision to the display variables.
  if (environment.oxBackend == "null" || environment.oxBackend == "none") return false;
  return !environment.display.empty() || !environment.waylandDisplay.empty() ||
         !environment.qpaPlatform.empty();
}

bool RegisterBackend(Backend& backend) {
  if (!WantsWindows(BackendEnvironment::FromProcess())) return false;
  InstallBackend(&backend);
  return true;
}

void InstallBackend(Backend* backend) {
  // Peers are destroyed before the record changes, so they go while the backend that made them is
  // still the current one.
  TScreen& screen = Screen();
  for (int i = 0; i < screen.FormCount(); ++i)
    screen.Forms(i)->DestroyPeers();
  Installed& installed = State();
  // Restoring before taking keeps services from stacking: after several installs, the saved values
  // are still the ones the application had before any backend.
  RestoreServices(installed);
  if (backend != nullptr) TakeServices(installed, *backend);
  // Only forms that are showing now get peers of the new backend. With nullptr, the null backend
  // makes none.
  for (int i = 0; i < screen.FormCount(); ++i)
    if (TCustomForm* form = screen.Forms(i); form->Visible()) form->CreatePeers();
}

Backend& CurrentBackend() {
  return *State().backend;
}

}  // namespace ox
