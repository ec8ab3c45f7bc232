#include "outside/host/HostWindow.h"

#include <QApplication>

#include "outside/host/LookupDialog.h"

namespace ox::host {

void UseLookupDialog(HostSession& session) {
  session.application().lookup->person = &ChooseLookupRows;
}

void WaitWhileShowing(HostSession& session) {
  // The plug-in made the application object with its first window.
  while (session.Visible() && QCoreApplication::instance() != nullptr) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ProcessMessages();
  }
}

}  // namespace ox::host
