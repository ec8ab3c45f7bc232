// The Qt tests run without a display: the offscreen platform, whatever DISPLAY says.
#pragma once

#include <QApplication>
#include <cstdlib>

#include "qt/QtApplication.h"

namespace ox::test {

inline QApplication& OffscreenApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return qtui::EnsureApplication();
}

}  // namespace ox::test
