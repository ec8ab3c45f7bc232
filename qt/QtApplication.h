// The process's Qt application object. A host that already made one (a Qt program
// loading the plug-in) keeps it; otherwise the first window makes it, once.
#pragma once

class QApplication;

namespace ox::qtui {

QApplication& EnsureApplication();

}  // namespace ox::qtui
