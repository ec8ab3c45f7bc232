/*
 * Registers TGSpeedButton's class information and changes its glyph by number. The number is
 * stored and shown as the caption, then LoadGlyph fetches that glyph from the bitmap library and
 * clears the caption only when one is loaded. Index 0 and a Beyond result release the glyph, and a
 * Failed load leaves the button without one. ChangeGlyphIndex adds the error message on top of
 * ChangeGlyphIndexQuietly.
 */
#include "controls/GSpdBtn.h"

#include <memory>
#include <string>

#include "controls/BitmapLibrary.h"
#include "platform/CodePage.h"
#include "ui/Dialogs.h"

namespace ox {

const ClassInfo& TGSpeedButton::StaticClassInfo() {
  using S = TGSpeedButton;
  static const ClassInfo info = ClassBuilder<S>("TGSpeedButton", &TSpeedButton::StaticClassInfo())
                                    .creatable()
                                    .property("GlyphIndex", &S::GlyphIndex, &S::SetGlyphIndex)
                                    .defaultValue(0)
                                    .property("HintIndex", &S::HintIndex, &S::SetHintIndex)
                                    .build();
  return info;
}

TGSpeedButton::TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

bool TGSpeedButton::ChangeGlyphIndex(int value) {
  if (ChangeGlyphIndexQuietly(value)) return true;
  ReportGlyphError();
  return false;
}

bool TGSpeedButton::ChangeGlyphIndexQuietly(int value) {
  if (value == glyphIndex_) return true;
  glyphIndex_ = value;
  SetCaption(std::to_string(value));
  if (LoadGlyph()) return true;
  SetGlyph(nullptr);
  return false;
}

void TGSpeedButton::ReportGlyphError() {
  MessageDlg(Gb("读取 BMP 发生错误"), mtError, {mbOK});
}

bool TGSpeedButton::LoadGlyph() {
  if (glyphIndex_ == 0) {
    SetGlyph(nullptr);
    return true;
  }
  switch (LoadLibraryGlyph(glyphIndex_, *Glyph())) {
    case TLibraryGlyph::Beyond:
      SetGlyph(nullptr);
      return true;
    case TLibraryGlyph::Failed:
      return false;
    case TLibraryGlyph::Loaded:
      break;
  }
  SetCaption("");
  // The glyph count is the width over the height: a 46 by 23 bitmap gives 2.
  SetNumGlyphs(Glyph()->Width() / Glyph()->Height());
  return true;
}

}  // namespace ox
