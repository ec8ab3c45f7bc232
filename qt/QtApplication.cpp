#include "qt/QtApplication.h"

#include <QApplication>

#include "qt/QtFonts.h"
#include "ui/Graphics.h"

namespace ox::qtui {

QApplication& EnsureApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  // Qt keeps references to the arguments for the application's lifetime. The object
  // lives as long as the process: a plug-in that made it may be unloaded while the host
  // still shows windows.
  static int argc = 1;
  static char name[] = "mvar52";
  static char* argv[] = {name, nullptr};
  auto* application = new QApplication(argc, argv);
  InstallFontSubstitutions();
  // Widgets without a font of their own show the model's default font.
  QApplication::setFont(ToQFont(TFont()));
  return *application;
}

}  // namespace ox::qtui
