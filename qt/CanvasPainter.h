// Replays a canvas's display list with QPainter, so an owner-drawn control shows in a
// real window what it drew into its canvas.
//
// Exact: fills, frames, solid rectangles, horizontal and vertical lines, pixels, focus
// rectangles, images (transparent or through the raster operations that have a
// composition mode: SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY,
// NOTSRCERASE, MERGEPAINT, DSTINVERT, BLACKNESS, WHITENESS, PATCOPY, PATINVERT, and
// MERGECOPY and PATPAINT by folding the brush into the source).
// Approximated: text (real glyphs in the CJK fonts, placed on the model's lines and
// aligned by their real widths), slanted lines (the end point is drawn), dashed pens
// (Qt's dash pattern), and other ternary raster operations (drawn as copies of what
// they make of the source on black).
#pragma once

#include <vector>

#include "ui/Canvas.h"

class QPainter;

namespace ox::qtui {

void PaintOperations(QPainter& painter, const std::vector<TCanvasOp>& operations);

}  // namespace ox::qtui
