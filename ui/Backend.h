// A windowing backend: makes the native peers of the controls (ui/Peers.h) and may
// replace the message-box service and drive modal loops while it is installed
// (ui/BackendChoice.h). The model never depends on a backend being there: the null
// backend makes no peers, and every control then runs headless.
#pragma once

#include <memory>

#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include "ui/Peers.h"

namespace ox {

class Backend {
 public:
  virtual ~Backend() = default;

  // The peer of a control, of the interface of traits.family (a WindowPeer for Window,
  // an EditPeer for Edit, ...), made below traits.parent; null leaves the control (and
  // so its children) without a peer. Peers are made parents first and destroyed
  // children first.
  virtual std::unique_ptr<ControlPeer> CreatePeer(const PeerTraits& traits) = 0;
  // The message boxes while the backend is installed; null keeps the service in force.
  virtual MessageBoxService* MessageBoxes() { return nullptr; }
  // What a modal loop runs while nothing is queued (the backend's own event loop);
  // empty keeps the application's driver.
  virtual TApplication::ModalDriver ModalDriver() { return {}; }
};

// The headless default: no peers, no services.
class NullBackend : public Backend {
 public:
  std::unique_ptr<ControlPeer> CreatePeer(const PeerTraits&) override { return nullptr; }
};

}  // namespace ox
