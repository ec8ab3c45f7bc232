/*
 * Converts between the model's code-page text and QString by way of UTF-8, and model colours
 * stored as 0x00BBGGRR into opaque Qt colours.
 */
#include "qt/QtText.h"

#include "platform/CodePage.h"

namespace ox::qtui {

QString FromNarrow(std::string_view text) {
  const std::string utf8 = AnsiToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToNarrow(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToAnsi(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QRgb ToQRgb(std::uint32_t bgr) {
  return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
              static_cast<int>((bgr >> 16) & 0xFF));
}

QColor ToQColor(TColor color) {
  return QColor(ToQRgb(ColorToRGB(color)));
}

}  // namespace ox::qtui
