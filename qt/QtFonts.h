// The model's fonts as real fonts. The forms name Windows fonts ("宋体", "MS Sans
// Serif", "Tahoma") that a Linux machine lacks; they show in the installed CJK family of
// the font's character set ("Noto Sans CJK SC" for GB texts, "TC" for Big5), else in
// "WenQuanYi Zen Hei", at the model's character height in pixels, so a layout made
// from the model's text sizes holds.
#pragma once

#include <QFont>
#include <QStringList>

#include "ui/Graphics.h"

namespace ox::qtui {

// The families tried for a font of the model, first choice first.
QStringList FamiliesFor(const TFont& font);
QFont ToQFont(const TFont& font);
// Makes the Windows font names resolve to the CJK families wherever Qt meets them
// (style sheets, widgets given a family by name). Needs the application object.
void InstallFontSubstitutions();

}  // namespace ox::qtui
