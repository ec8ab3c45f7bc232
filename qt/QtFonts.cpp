/*
 * Maps the model's fonts to Qt fonts. FamiliesFor lists the font's own name first, only when
 * installed, then the CJK family for its charset, then the fallback family. ToQFont adds pixel
 * size and styles to that list. InstallFontSubstitutions registers the same CJK families under
 * Windows font names.
 */
#include "qt/QtFonts.h"

#include <QFontDatabase>
#include <array>
#include <map>

#include "qt/QtText.h"
#include "ui/Canvas.h"

namespace ox::qtui {

namespace {

const QString kSimplified = QStringLiteral("Noto Sans CJK SC");
const QString kTraditional = QStringLiteral("Noto Sans CJK TC");
const QString kFallback = QStringLiteral("WenQuanYi Zen Hei");

// Whether a family of that name is installed; asked once a name.
bool Installed(const QString& family) {
  // The cache lasts for the process, so each name is looked up in the font database at most once.
  static std::map<QString, bool> known;
  auto found = known.find(family);
  if (found == known.end()) found = known.emplace(family, QFontDatabase::hasFamily(family)).first;
  return found->second;
}

}  // namespace

QStringList FamiliesFor(const TFont& font) {
  // Only the Big5 charset picks the Traditional family; every other charset gets the Simplified
  // one.
  const QString cjk = font.Charset() == CHINESEBIG5_CHARSET ? kTraditional : kSimplified;
  const QString named = FromNarrow(font.Name());
  // An empty name, or one equal to a family already listed, is skipped, so the list has no
  // duplicates.
  if (!named.isEmpty() && named != cjk && named != kFallback && Installed(named))
    return {named, cjk, kFallback};
  return {cjk, kFallback};
}

QFont ToQFont(const TFont& font) {
  QFont real;
  real.setFamilies(FamiliesFor(font));
  // At least 1, since Qt ignores a pixel size below 1.
  real.setPixelSize(std::max(FontCharacterHeight(font), 1));
  real.setBold((font.Style() & fsBold) != 0);
  real.setItalic((font.Style() & fsItalic) != 0);
  real.setUnderline((font.Style() & fsUnderline) != 0);
  real.setStrikeOut((font.Style() & fsStrikeOut) != 0);
  return real;
}

void InstallFontSubstitutions() {
  // The Traditional faces of the Big5 machines, the Simplified ones of the rest.
  static constexpr std::array<const char*, 3> kTraditionalNames = {"细明体", "新细明体", "標楷體"};
  static constexpr std::array<const char*, 9> kSimplifiedNames = {
      "宋体",           "新宋体", "黑体",  "楷体_GB2312", "MS Sans Serif",
      "MS Shell Dlg 2", "Tahoma", "Arial", "System"};
  for (const char* name : kTraditionalNames)
    QFont::insertSubstitutions(QString::fromUtf8(name), {kTraditional, kFallback});
  for (const char* name : kSimplifiedNames)
    QFont::insertSubstitutions(QString::fromUtf8(name), {kSimplified, kFallback});
}

}  // namespace ox::qtui
