#include "ui/Peers.h"

namespace ox {

PeerFont PeerFontOf(const TFont& font) {
  const int style = font.Style();
  return {font.Name(),
          font.Height(),
          font.Size(),
          (style & fsBold) != 0,
          (style & fsItalic) != 0,
          (style & fsUnderline) != 0,
          (style & fsStrikeOut) != 0,
          font.Color(),
          font.Charset()};
}

PeerGlyph PeerGlyphOf(const TButtonGlyph& glyph) {
  PeerGlyph peer;
  peer.numGlyphs = glyph.NumGlyphs();
  peer.layout = glyph.Layout();
  peer.margin = glyph.Margin();
  peer.spacing = glyph.Spacing();
  if (const TBitmap* bitmap = glyph.Glyph(); bitmap != nullptr && !bitmap->Empty()) {
    peer.image = bitmap->Snapshot();
    peer.transparentColor = bitmap->TransparentColor();
  }
  return peer;
}

bool PeerGlyph::operator==(const PeerGlyph& other) const {
  const bool sameImage =
      image == other.image ||
      (image != nullptr && other.image != nullptr && image->width == other.image->width &&
       image->height == other.image->height && image->pixels == other.image->pixels);
  return sameImage && transparentColor == other.transparentColor && numGlyphs == other.numGlyphs &&
         layout == other.layout && margin == other.margin && spacing == other.spacing;
}

}  // namespace ox
