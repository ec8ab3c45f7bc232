// Built in when the system is built with Qt: offers the Qt backend, which shows the
// form in real windows when a display is present (OX_BACKEND=none keeps it headless).
#include "qt/QtBackend.h"

namespace ox {
namespace {

const bool qtOffered = qtui::RegisterQtBackend();

}  // namespace
}  // namespace ox
