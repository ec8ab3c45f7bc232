#include "qt/QtApplication.h"

#include <QApplication>

#include "qt/QtFonts.h"
#include "ui/Graphics.h"

namespace ox::qtui {

QApplication& EnsureApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  // Qt keeps references to the arguments for the application's lifetime.
  static int argc = 1;
  static char name[] = "mvar52";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  InstallFontSubstitutions();
  // Widgets without a font of their own show the model's default font.
  QApplication::setFont(ToQFont(TFont()));
  return application;
}

}  // namespace ox::qtui
