#include "qt/QtBackend.h"

#include <QApplication>
#include <QWidget>

#include "qt/QtApplication.h"
#include "qt/QtMessageBoxes.h"
#include "qt/QtPeers.h"
#include "ui/BackendChoice.h"

namespace ox::qtui {

QtBackend::QtBackend() : boxes_(std::make_unique<QtMessageBoxes>()) {}
QtBackend::~QtBackend() = default;

std::unique_ptr<ControlPeer> QtBackend::CreatePeer(const PeerTraits& traits) {
  return CreateQtPeer(traits);
}

MessageBoxService* QtBackend::MessageBoxes() {
  return boxes_.get();
}

TApplication::ModalDriver QtBackend::ModalDriver() {
  // The modal form waits in Qt's event loop for the person; the input handlers send the
  // model its messages. A form whose window is not up cannot be answered: it is
  // cancelled, as headless.
  return [](TCustomForm& form) {
    QWidget* window = WidgetOf(form.Peer());
    if (window == nullptr || !window->isVisible()) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
  };
}

bool RegisterQtBackend() {
  // Kept for the process's life: forms may still hold its peers when statics go.
  static QtBackend* backend = new QtBackend;
  return RegisterBackend(*backend);
}

}  // namespace ox::qtui
