// The Qt 6 Widgets backend: native peers for the controls, message boxes as real
// dialogs, modal forms run in Qt's event loop. A program that links it offers it with
// RegisterQtBackend; it is used when a display is present (ui/BackendChoice.h). This
// header names no Qt type, so the programs that register it need no Qt headers.
#pragma once

#include <memory>

#include "ui/Backend.h"

namespace ox::qtui {

class QtMessageBoxes;

class QtBackend : public Backend {
 public:
  QtBackend();
  ~QtBackend() override;
  std::unique_ptr<ControlPeer> CreatePeer(const PeerTraits& traits) override;
  MessageBoxService* MessageBoxes() override;
  TApplication::ModalDriver ModalDriver() override;

 private:
  std::unique_ptr<QtMessageBoxes> boxes_;
};

// Offers the program's one Qt backend (made on first use, kept for the process's
// life); answers whether it is in force.
bool RegisterQtBackend();

}  // namespace ox::qtui
