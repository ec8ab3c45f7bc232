/*
 * Converts a font and a button glyph into the plain values handed to peers; the font's style set
 * becomes four separate flags.
 */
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
  // With no bitmap or an empty one, image stays null, which peers read as no glyph, and
  // transparentColor stays clNone.
  if (const TBitmap* bitmap = glyph.Glyph(); bitmap != nullptr && !bitmap->Empty()) {
    peer.image = bitmap->Snapshot();
    peer.transparentColor = bitmap->TransparentColor();
  }
  return peer;
}

}  // namespace ox
