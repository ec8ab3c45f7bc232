// The model's texts, colours and rectangles as Qt takes them. Narrow texts are in the
// system code page (GB for the system's own texts), whatever the machine's locale.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "ui/Graphics.h"

namespace ox::qtui {

QString FromNarrow(std::string_view text);
std::string ToNarrow(const QString& text);

// The colour shown for a model colour (system colours through the classic scheme).
QColor ToQColor(TColor color);
// A 0x00BBGGRR value as Qt's 0xAARRGGBB, opaque.
QRgb ToQRgb(std::uint32_t bgr);

inline QRect ToQRect(const TRect& rect) {
  return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

}  // namespace ox::qtui
