/*
 * Stores the glyph settings shared by glyph buttons and normalises them: NumGlyphs is clamped to 1
 * to 4 and Margin never drops below -1. Every setter then calls GlyphUpdated, so the deriving
 * button can forward the change.
 */
#include "ui/ButtonGlyph.h"

#include <algorithm>

namespace ox {

const std::vector<std::string>& ButtonLayoutNames() {
  static const std::vector<std::string> names{"blGlyphLeft", "blGlyphRight", "blGlyphTop",
                                              "blGlyphBottom"};
  return names;
}

TButtonGlyph::TButtonGlyph() : glyph_(std::make_unique<TBitmap>()) {}
TButtonGlyph::~TButtonGlyph() = default;

void TButtonGlyph::SetGlyph(TBitmap* bitmap) {
  if (bitmap == nullptr) {
    glyph_->SetSize(0, 0);
    GlyphUpdated();
    return;
  }
  glyph_->Assign(*bitmap);
  const int height = glyph_->Height();
  // For example, a 64 by 16 bitmap holds 4 images. At 96 by 16 it would hold 6, which counts as 1.
  // At 40 by 16 the width is no whole multiple of the height, so the present count stays.
  if (height > 0 && glyph_->Width() % height == 0) {
    const int images = glyph_->Width() / height;
    SetNumGlyphs(images > 4 ? 1 : images);
  }
  GlyphUpdated();
}

void TButtonGlyph::SetNumGlyphs(int value) {
  numGlyphs_ = std::clamp(value, 1, 4);
  GlyphUpdated();
}

void TButtonGlyph::SetLayout(TButtonLayout value) {
  layout_ = value;
  GlyphUpdated();
}

void TButtonGlyph::SetMargin(int value) {
  margin_ = value < -1 ? -1 : value;
  GlyphUpdated();
}

void TButtonGlyph::SetSpacing(int value) {
  spacing_ = value;
  GlyphUpdated();
}

}  // namespace ox
