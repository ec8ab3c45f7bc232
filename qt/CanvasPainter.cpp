/*
 * Replays a list of canvas operations onto a QPainter. PaintOperations sends each TCanvasOp, by
 * its kind, to a helper for fills, frames, rectangles, lines, focus rectangles, text or images.
 * All of this runs inside one saved painter state, with antialiasing off for shapes and on for
 * text. For images, CompositionOf picks the Qt composition mode for the raster operation, and
 * ToQImage builds the pixels, folding the brush in where the mode cannot read it. Text is laid out
 * line by line at the model's line height.
 */
#include "qt/CanvasPainter.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "qt/QtFonts.h"
#include "qt/QtText.h"
#include "ui/Bitmap.h"

namespace ox::qtui {

namespace {

std::uint32_t Bgr(TColor color) {
  // Keeps only the low 24 bits of ColorToRGB's result, so that only the three colour bytes take
  // part in comparisons with image pixels and in fills.
  return ColorToRGB(color) & 0xFFFFFF;
}

Qt::PenStyle ToQPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return Qt::DashLine;
    case TPenStyle::psDot:
      return Qt::DotLine;
    case TPenStyle::psDashDot:
      return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::psClear:
      return Qt::NoPen;
    // Any other style, psSolid and psInsideFrame among them, strokes solid.
    default:
      return Qt::SolidLine;
  }
}

// A border `width` pixels wide inside rect.
void FillFrame(QPainter& painter, const TRect& rect, int width, const QColor& color) {
  // The width is clamped to the rect's smaller side, so a thick frame on a small rect fills it
  // instead of spilling out: width 5 on a 3x10 rect gives 3 and fills the whole rect. An empty or
  // inverted rect gives w <= 0 and draws nothing.
  const int w = std::min({width, rect.Width(), rect.Height()});
  if (w <= 0) return;
  const QRect r = ToQRect(rect);
  // Four strips: top, bottom, left, right. QRect's bottom() and right() are inclusive, hence the
  // +1: top 10 and height 20 give bottom() 29, so a 2-pixel strip starts at 28.
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), color);
  painter.fillRect(QRect(r.left(), r.bottom() + 1 - w, r.width(), w), color);
  painter.fillRect(QRect(r.left(), r.top(), w, r.height()), color);
  painter.fillRect(QRect(r.right() + 1 - w, r.top(), w, r.height()), color);
}

void PaintLine(QPainter& painter, const TCanvasOp& op) {
  // A clear pen, or a line of zero length, draws nothing.
  if (op.pen.Style() == TPenStyle::psClear || op.from == op.point) return;
  const int width = std::max(op.pen.Width(), 1);
  const QColor color = ToQColor(op.pen.Color());
  const int dx = op.point.X - op.from.X, dy = op.point.Y - op.from.Y;
  // Axis-aligned solid lines are filled as a rectangle instead of stroked, so their pixels land
  // where the model puts them.
  if ((dx == 0 || dy == 0) && op.pen.Style() == TPenStyle::psSolid) {
    // Straight lines exactly as the model draws them: squares of the pen's width,
    // centred on every point but the last.
    const int half = width / 2;
    // From (10,5) to (14,5) at width 1: left is min(10, 13) = 10, giving pixels 10..13. Reversed,
    // from (14,5) to (10,5): left is min(14, 11) = 11, giving pixels 11..14. In both cases the
    // start is drawn and the end is not.
    const int left = std::min(op.from.X, dx < 0 ? op.point.X + 1 : op.point.X - (dx != 0));
    const int top = std::min(op.from.Y, dy < 0 ? op.point.Y + 1 : op.point.Y - (dy != 0));
    const int length = std::max(std::abs(dx), std::abs(dy));
    // The run is the line's length plus one pen width less one pixel. At width 3, from (10,5) to
    // (14,5), this gives x 9..14: squares centred on 10..13, each reaching one pixel either side.
    painter.fillRect(QRect(left - half, top - half, dx != 0 ? length + width - 1 : width,
                           dy != 0 ? length + width - 1 : width),
                     color);
    return;
  }
  // Slanted or dashed lines are stroked. Square caps extend the stroke half a pen width past both
  // ends, so the end point is drawn as well.
  QPen pen(color, width, ToQPenStyle(op.pen.Style()), Qt::SquareCap);
  painter.setPen(pen);
  painter.drawLine(op.from.X, op.from.Y, op.point.X, op.point.Y);
}

void PaintRectangle(QPainter& painter, const TCanvasOp& op) {
  // A solid brush fills the whole rect first, and the pen's frame is then drawn over the fill.
  if (op.brush.Style() == TBrushStyle::bsSolid)
    painter.fillRect(ToQRect(op.rect), ToQColor(op.brush.Color()));
  if (op.pen.Style() == TPenStyle::psClear) return;
  const int width = std::max(op.pen.Width(), 1);
  // Solid and inside-frame pens draw their border within rect, width pixels inward, by filling.
  if (op.pen.Style() == TPenStyle::psSolid || op.pen.Style() == TPenStyle::psInsideFrame) {
    FillFrame(painter, op.rect, width, ToQColor(op.pen.Color()));
    return;
  }
  painter.setPen(QPen(ToQColor(op.pen.Color()), width, ToQPenStyle(op.pen.Style())));
  painter.setBrush(Qt::NoBrush);
  // Other pens stroke a rect shrunk by one pixel on the right and bottom, so the outline lies on
  // the last row and column inside rect's exclusive edges.
  painter.drawRect(ToQRect(op.rect).adjusted(0, 0, -1, -1));
}

void PaintFocusRect(QPainter& painter, const TRect& rect) {
  // An empty rect draws nothing.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // Every other pixel of the border inverted, so that a second one restores it.
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(Qt::white);
  // The last pixel column and row inside the exclusive Right and Bottom.
  const int right = rect.Right - 1, bottom = rect.Bottom - 1;
  for (int x = rect.Left; x < rect.Right; ++x) {
    // Parity of x+y gives a checkerboard, so dots on adjoining sides stay in step.
    if ((x + rect.Top) % 2 == 0) painter.drawPoint(x, rect.Top);
    // A one-pixel-high rect has bottom equal to Top; without this check that row would be inverted
    // twice and cancel itself.
    if (bottom != rect.Top && (x + bottom) % 2 == 0) painter.drawPoint(x, bottom);
  }
  // The side loops skip the top and bottom rows, so the corners already inverted by the row loops
  // are not inverted back.
  for (int y = rect.Top + 1; y < bottom; ++y) {
    if ((rect.Left + y) % 2 == 0) painter.drawPoint(rect.Left, y);
    // The same guard, for a rect one pixel wide.
    if (right != rect.Left && (right + y) % 2 == 0) painter.drawPoint(right, y);
  }
  painter.restore();
}

// ---- text ----------------------------------------------------------------------

std::vector<QString> TextLines(const QString& text, bool singleLine) {
  // Single-line text stays one line even if it holds line breaks.
  if (singleLine) return {text};
  std::vector<QString> lines;
  QString normalized = text;
  // CRLF is replaced first so that "a\r\nb" gives two lines; replacing lone CRs first would give
  // "a\n\nb", three lines. A trailing break yields an empty last line, and empty text yields one
  // empty line.
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  for (const QString& line : normalized.split('\n'))
    lines.push_back(line);
  return lines;
}

// The text of an operation on the model's lines: each line is the model's line height,
// its glyphs centred on it; horizontally the real widths decide where a centred or
// right-aligned line starts.
void PaintText(QPainter& painter, const TCanvasOp& op) {
  static const TFont defaultFont;  // an operation made by hand may carry no font
  const TFont& modelFont = op.font ? *op.font : defaultFont;
  const QFont font = ToQFont(modelFont);
  // Lines step by the model's height, not by Qt's metrics, so they sit where the model laid them
  // out.
  const int lineHeight = FontTextHeight(modelFont);
  const unsigned format =
      op.kind == TCanvasOpKind::TextOut ? DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE : op.format;
  painter.save();
  // The clip is intersected with any existing clip and undone by the restore below.
  if (!(format & DT_NOCLIP)) painter.setClipRect(ToQRect(op.rect), Qt::IntersectClip);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int mnemonic = (format & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  int top = op.point.Y;
  for (const QString& line : TextLines(FromNarrow(op.text), format & DT_SINGLELINE)) {
    const int width = metrics.horizontalAdvance(
        mnemonic ? QString(line).remove(QRegularExpression(QStringLiteral("&(?!&)"))) : line);
    int left = op.point.X;
    // Centring example: a rect from 0 to 100 and a 40-pixel line give left = 30. TextOut ignores
    // alignment and starts at point.X.
    if (op.kind != TCanvasOpKind::TextOut && (format & DT_CENTER))
      left = op.rect.Left + (op.rect.Width() - width) / 2;
    else if (op.kind != TCanvasOpKind::TextOut && (format & DT_RIGHT))
      left = op.rect.Right - width;
    // The box is exactly the line's width by the model's height, so a solid background covers only
    // the text run, not the whole rect.
    const QRect box(left, top, width, lineHeight);
    if (op.brush.Style() == TBrushStyle::bsSolid) painter.fillRect(box, ToQColor(op.brush.Color()));
    painter.setPen(ToQColor(modelFont.Color()));
    // AlignVCenter centres the real glyphs in the model's line; TextDontClip lets taller glyphs
    // overflow the box.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | mnemonic, line);
    top += lineHeight;
  }
  painter.restore();
}

// ---- images --------------------------------------------------------------------

struct CopyMode {
  // The Qt composition mode set on the painter for the copy.
  QPainter::CompositionMode mode;
  bool sourceless;  // the result does not read the source: a fill of `fill`
  // The 24-bit value, converted with ToQRgb, that a sourceless copy fills the target with; it is
  // read only when sourceless is set.
  std::uint32_t fill;
  // The source is what the operation makes of it and the brush on black (exact for
  // SRCCOPY, MERGECOPY and, composed with OR, PATPAINT).
  bool folded;
};

// The pixels of an image, those of the transparent colour left out when transparent.
QImage ToQImage(const TBitmapImage& image, const TCanvasOp& op, bool folded) {
  // ARGB is used only for transparent copies, so that the left-out pixels can carry zero alpha.
  QImage real(image.width, image.height,
              op.transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const std::uint32_t transparent = Bgr(op.transparentColor);
  const std::uint32_t pattern = Bgr(op.brush.Color());
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(real.scanLine(y));
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel = image.At(x, y);
      // Pixels equal to the transparent colour become fully clear, so SourceOver leaves the
      // destination there.
      if (op.transparent && pixel == transparent) {
        line[x] = qRgba(0, 0, 0, 0);
        continue;
      }
      // When folded, each pixel is replaced by RasterOp of the copy mode with the brush as pattern
      // and 0 as destination: what the operation makes of it on black.
      line[x] = ToQRgb(folded ? RasterOp(op.copyMode, pattern, pixel, 0) : pixel);
    }
  }
  return real;
}

// The composition that applies a raster operation.
CopyMode CompositionOf(std::uint32_t rop, std::uint32_t pattern) {
  // Operations with a matching Qt raster mode compose directly. Those that read no source become
  // fills of a constant or of the brush, combined with the destination by the mode.
  switch (rop) {
    case SRCPAINT:
      return {QPainter::RasterOp_SourceOrDestination, false, 0, false};
    // Folding yields P | ~S on black, and OR with the destination completes P | ~S | D.
    case PATPAINT:  // P | ~S | D
      return {QPainter::RasterOp_SourceOrDestination, false, 0, true};
    case SRCAND:
      return {QPainter::RasterOp_SourceAndDestination, false, 0, false};
    case SRCINVERT:
      return {QPainter::RasterOp_SourceXorDestination, false, 0, false};
    case SRCERASE:
      return {QPainter::RasterOp_SourceAndNotDestination, false, 0, false};
    case NOTSRCCOPY:
      return {QPainter::RasterOp_NotSource, false, 0, false};
    case NOTSRCERASE:
      return {QPainter::RasterOp_NotSourceAndNotDestination, false, 0, false};
    case MERGEPAINT:
      return {QPainter::RasterOp_NotSourceOrDestination, false, 0, false};
    // XOR with a white fill inverts the destination.
    case DSTINVERT:
      return {QPainter::RasterOp_SourceXorDestination, true, 0xFFFFFF, false};
    case BLACKNESS:
      return {QPainter::CompositionMode_Source, true, 0, false};
    case WHITENESS:
      return {QPainter::CompositionMode_Source, true, 0xFFFFFF, false};
    case PATCOPY:
      return {QPainter::CompositionMode_Source, true, pattern, false};
    case PATINVERT:
      return {QPainter::RasterOp_SourceXorDestination, true, pattern, false};
    // Anything else is folded and drawn over the destination.
    default:  // SRCCOPY, MERGECOPY and the rest
      return {QPainter::CompositionMode_SourceOver, false, 0, true};
  }
}

void PaintImage(QPainter& painter, const TCanvasOp& op) {
  // With no image, or an empty target or source, nothing is drawn.
  if (!op.image || op.rect.Width() <= 0 || op.rect.Height() <= 0) return;
  const TRect& from = op.source;
  if (from.Width() <= 0 || from.Height() <= 0) return;
  painter.save();
  // Transparent copies ignore copyMode: the cleared pixels need alpha blending.
  const CopyMode copy = op.transparent
                            ? CopyMode{QPainter::CompositionMode_SourceOver, false, 0, false}
                            : CompositionOf(op.copyMode, Bgr(op.brush.Color()));
  painter.setCompositionMode(copy.mode);
  // Source pixels beyond the image leave the destination as it is.
  const QRect inside = QRect(from.Left, from.Top, from.Width(), from.Height())
                           .intersected(QRect(0, 0, op.image->width, op.image->height));
  if (!inside.isEmpty()) {
    // Scale from source pixels to target pixels; StretchDraw and Draw differ only in op.rect.
    const double sx = double(op.rect.Width()) / from.Width();
    const double sy = double(op.rect.Height()) / from.Height();
    // Example: source (-10,0) 20x10, a 10-pixel-wide image and target (0,0) 40x20. Then sx = 2 and
    // inside is (0,0) 10x10, so the target starts at 0 + 10*2 = 20 and is 20 wide, leaving the
    // target's left half untouched.
    const QRectF target(op.rect.Left + (inside.left() - from.Left) * sx,
                        op.rect.Top + (inside.top() - from.Top) * sy, inside.width() * sx,
                        inside.height() * sy);
    if (copy.sourceless)
      painter.fillRect(target, QColor(ToQRgb(copy.fill)));
    else
      painter.drawImage(target, ToQImage(*op.image, op, copy.folded), inside);
  }
  painter.restore();
}

}  // namespace

// The whole replay runs inside save/restore, so the caller's painter comes back unchanged.
void PaintOperations(QPainter& painter, const std::vector<TCanvasOp>& operations) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const TCanvasOp& op : operations) {
    switch (op.kind) {
      case TCanvasOpKind::FillRect:
        // FillRect and FrameRect draw only with a solid brush; other brushes draw nothing.
        if (op.brush.Style() == TBrushStyle::bsSolid)
          painter.fillRect(ToQRect(op.rect), ToQColor(op.brush.Color()));
        break;
      case TCanvasOpKind::FrameRect:
        if (op.brush.Style() == TBrushStyle::bsSolid)
          FillFrame(painter, op.rect, 1, ToQColor(op.brush.Color()));
        break;
      case TCanvasOpKind::Rectangle:
        PaintRectangle(painter, op);
        break;
      case TCanvasOpKind::Line:
        PaintLine(painter, op);
        break;
      case TCanvasOpKind::Pixel:
        // A pixel takes op.color, not the pen's colour.
        painter.fillRect(QRect(op.point.X, op.point.Y, 1, 1), ToQColor(op.color));
        break;
      case TCanvasOpKind::TextOut:
      case TCanvasOpKind::TextRect:
        PaintText(painter, op);
        break;
      case TCanvasOpKind::Draw:
      case TCanvasOpKind::StretchDraw:
      case TCanvasOpKind::CopyRect:
        PaintImage(painter, op);
        break;
      case TCanvasOpKind::DrawFocusRect:
        PaintFocusRect(painter, op.rect);
        break;
    }
  }
  painter.restore();
}

}  // namespace ox::qtui
