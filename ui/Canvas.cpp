/*
 * Implements a canvas that records every drawing call as a TCanvasOp, along with the font, brush,
 * pen and copy mode in force at that moment. When the canvas targets a bitmap, it also paints the
 * pixels through a private Painter that clips to the bitmap. Text is only recorded, and its sizes
 * come from a fixed font model rather than real glyphs. Inside Painter, coordinates are widened to
 * 64 bits and results are brought back to int by saturation, so far-off or huge shapes clip
 * instead of overflowing.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "platform/AsciiText.h"
#include "ui/Bitmap.h"

namespace ox {

std::uint32_t RasterOp(std::uint32_t rop, std::uint32_t pattern, std::uint32_t source,
                       std::uint32_t dest) {
  // Bits 16 to 23 of rop form an eight-entry truth table indexed by row = P*4 + S*2 + D. For
  // example, a table with only bit 6 set yields pattern & source & ~dest, and one with bits 6 and
  // 7 set yields pattern & source.
  const std::uint32_t table = (rop >> 16) & 0xFF;
  std::uint32_t result = 0;
  // Every true row of the truth table adds the bits whose (P, S, D) match that row.
  for (std::uint32_t row = 0; row < 8; ++row) {
    if (((table >> row) & 1) == 0) continue;
    const std::uint32_t p = (row & 4) ? pattern : ~pattern;
    const std::uint32_t s = (row & 2) ? source : ~source;
    const std::uint32_t d = (row & 1) ? dest : ~dest;
    result |= p & s & d;
  }
  // The complements set the top byte, so only the 24 colour bits are kept.
  return result & 0xFFFFFF;
}

void TBrush::SetColor(TColor color) {
  color_ = color;
  // Giving a clear brush a colour makes it solid, so a following FillRect paints.
  if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
}

void TPen::SetWidth(int width) {
  // Negative widths are ignored. Zero is kept, and drawing then uses at least one pixel.
  if (width >= 0) width_ = width;
}

namespace {

int Saturated(std::int64_t value) {
  // For example, INT_MAX + 10 gives INT_MAX and INT_MIN - 1 gives INT_MIN.
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// ---- text sizes --------------------------------------------------------------
// A fixed model of a font: the character height is the font's (a positive Height is
// the cell, whose sixth is internal leading); the cell adds a fifth of the character
// height; a single-byte character is half the character height wide, rounded up, and a
// double-byte character the full height.

int CharacterHeight(const TFont& font) {
  constexpr int kLargest = 32767;
  // A negative Height is the character height itself; a positive one is the cell with a sixth
  // taken off. For example, -12 gives 12 and 12 gives 12 - 2 = 10. The clamp keeps the negation
  // within int.
  const int height = std::clamp(font.Height(), -kLargest, kLargest);
  if (height == 0) return 11;  // the default font
  return height < 0 ? -height : height - height / 6;
}

int CellHeight(const TFont& font) {
  const int character = CharacterHeight(font);
  // For example, a character height of 12 gives a cell of 12 + 12/5 = 14.
  return character + character / 5;
}

int LineWidth(const TFont& font, std::string_view line) {
  const std::int64_t character = CharacterHeight(font);
  std::int64_t width = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    // A character whose length is 2 counts as double-byte. At character height 11, "ab" is 6 + 6 =
    // 12 pixels wide.
    const std::size_t length = NarrowCharLength(line, pos);
    width += length == 2 ? character : (character + 1) / 2;
    pos += length;
  }
  return Saturated(width);
}

// The text as DrawText shows it: "&x" shows "x" (underlined), "&&" shows "&".
std::string WithoutPrefixes(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  // An '&' is skipped and the character after it is kept whatever it is. So "A&&B&" shows "A&B":
  // the doubled '&' keeps one and the trailing one vanishes.
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '&') ++pos;
    if (pos < text.size()) shown += text[pos];
  }
  return shown;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    // CR, LF and CR LF each end a line, and the text after the last break is always a line. So
    // "a\r\nb\n" gives "a", "b" and an empty line, and empty text gives one empty line.
    if (text[pos] != '\r' && text[pos] != '\n') continue;
    lines.push_back(text.substr(start, pos - start));
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    start = pos + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// ---- pixels ------------------------------------------------------------------

// Draws on the pixels of a bitmap, clipped to it.
class Painter {
 public:
  Painter(TBitmapImage& image, bool monochrome) : image_(image), monochrome_(monochrome) {}

  std::uint32_t Stored(std::uint32_t rgb) const {
    // Colours are stored without their top byte; a monochrome bitmap gets the result of
    // NearestMonochrome instead.
    return monochrome_ ? NearestMonochrome(rgb) : rgb & 0xFFFFFF;
  }

  void Put(std::int64_t x, std::int64_t y, std::uint32_t rgb) {
    if (Inside(x, y)) At(x, y) = Stored(rgb);
  }

  void Fill(const TRect& rect, std::uint32_t rgb) {
    const std::uint32_t stored = Stored(rgb);
    const Span xs = ClipX(rect.Left, rect.Right);
    const Span ys = ClipY(rect.Top, rect.Bottom);
    // Only the x span is tested here; an empty y span simply runs the loop zero times.
    if (xs.empty()) return;
    for (std::int64_t y = ys.from; y < ys.to; ++y)
      std::fill(&At(xs.from, y), &At(xs.from, y) + (xs.to - xs.from), stored);
  }

  // A border `width` pixels wide inside rect.
  void Frame(const TRect& rect, int width, std::uint32_t rgb) {
    // The width is capped by the rectangle's own size, so a wide pen fills a small rectangle. For
    // example, width 3 on a 4 by 10 rectangle gives side strips over columns 0-2 and 1-3.
    const std::int64_t w = std::min<std::int64_t>(
        {width, std::int64_t{rect.Right} - rect.Left, std::int64_t{rect.Bottom} - rect.Top});
    if (w <= 0) return;
    const int innerTop = Saturated(rect.Top + w), innerBottom = Saturated(rect.Bottom - w);
    const int innerLeft = Saturated(rect.Left + w), innerRight = Saturated(rect.Right - w);
    // The top and bottom strips span the full width and the side strips the full height, so the
    // corners get painted twice in the same colour.
    Fill({rect.Left, rect.Top, rect.Right, innerTop}, rgb);
    Fill({rect.Left, innerBottom, rect.Right, rect.Bottom}, rgb);
    Fill({rect.Left, rect.Top, innerLeft, rect.Bottom}, rgb);
    Fill({innerRight, rect.Top, rect.Right, rect.Bottom}, rgb);
  }

  // A line without its end point, each point a width x width square. Only the steps
  // whose point can touch the bitmap are walked, so far-off lines cost nothing.
  void Line(TPoint from, TPoint to, int width, std::uint32_t rgb) {
    const std::int64_t dx = std::int64_t{to.X} - from.X;
    const std::int64_t dy = std::int64_t{to.Y} - from.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // steps is the length along the longer axis, so each step advances one pixel on it. Step
    // number steps, the end point, is never reached.
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t major0 = xMajor ? from.X : from.Y;
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const auto minorSpan = static_cast<std::uint64_t>(std::llabs(xMajor ? dy : dx));
    const std::int64_t limit = xMajor ? image_.width : image_.height;
    // Steps i whose major coordinate major0 + sign * i lies within the bitmap (widened
    // by the pen).
    const std::int64_t first =
        std::max<std::int64_t>(majorSign > 0 ? -width - major0 : major0 - limit - width + 1, 0);
    // The bounds are widened by the pen width on both sides. For example, going right from X =
    // -100 with width 1 on a 50-wide bitmap, first = 99 and last = 150 (or steps - 1 if smaller),
    // so the 99 far-off steps are never walked.
    const std::int64_t last =
        std::min(majorSign > 0 ? limit + width - 1 - major0 : major0 + width, steps - 1);
    // Each square is shifted back by half the width. Width 3 covers the point minus 1 to the point
    // plus 1.
    const int half = width / 2;
    for (std::int64_t i = first; i <= last; ++i) {
      // The minor coordinate rounded to the nearer pixel; no overflow: i * span < 2^64.
      const auto offset = static_cast<std::int64_t>(
          (static_cast<std::uint64_t>(i) * minorSpan + static_cast<std::uint64_t>(steps) / 2) /
          static_cast<std::uint64_t>(steps));
      const std::int64_t major = major0 + majorSign * i;
      const std::int64_t minor = (xMajor ? from.Y : from.X) + minorSign * offset;
      const std::int64_t x = (xMajor ? major : minor) - half;
      const std::int64_t y = (xMajor ? minor : major) - half;
      Fill({Saturated(x), Saturated(y), Saturated(x + width), Saturated(y + width)}, rgb);
    }
  }

  // Inverts every other pixel of the border of rect, so drawing it twice restores it.
  void FocusRect(const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    const std::int64_t right = std::int64_t{rect.Right} - 1;
    // Right and Bottom are exclusive, so the border lies on their last pixels. A one-pixel-high or
    // one-pixel-wide rectangle inverts that row or column only once, since a second inversion
    // would undo it.
    const std::int64_t bottom = std::int64_t{rect.Bottom} - 1;
    const Span xs = ClipX(rect.Left, rect.Right);
    for (std::int64_t x = xs.from; x < xs.to; ++x) {
      InvertDot(x, rect.Top);
      if (bottom != rect.Top) InvertDot(x, bottom);
    }
    // The sides run from below Top to above the bottom row, so no corner is inverted twice.
    const Span ys = ClipY(std::int64_t{rect.Top} + 1, bottom);
    for (std::int64_t y = ys.from; y < ys.to; ++y) {
      InvertDot(rect.Left, y);
      if (right != rect.Left) InvertDot(right, y);
    }
  }

  // The part `from` of source scaled to dest (nearest pixel): leaving out pixels of
  // transparentColor when transparent, else through the raster operation. Source
  // pixels outside the source leave the destination as it is.
  void Blit(const TRect& dest, const TBitmapImage& source, const TRect& from, bool transparent,
            std::uint32_t transparentColor, std::uint32_t rop, std::uint32_t pattern) {
    const std::int64_t destWidth = std::int64_t{dest.Right} - dest.Left;
    const std::int64_t destHeight = std::int64_t{dest.Bottom} - dest.Top;
    const std::int64_t fromWidth = std::int64_t{from.Right} - from.Left;
    const std::int64_t fromHeight = std::int64_t{from.Bottom} - from.Top;
    // An empty destination or source draws nothing. A positive destination size also keeps Scaled
    // from dividing by zero.
    if (destWidth <= 0 || destHeight <= 0 || fromWidth <= 0 || fromHeight <= 0) return;
    const Span xs = ClipX(dest.Left, dest.Right);
    const Span ys = ClipY(dest.Top, dest.Bottom);
    for (std::int64_t y = ys.from; y < ys.to; ++y) {
      // The nearest pixel is found by truncation. Stretching 2 source rows to 4 maps destination
      // offsets 0, 1, 2, 3 to rows 0, 0, 1, 1.
      const std::int64_t sy = from.Top + Scaled(y - dest.Top, fromHeight, destHeight);
      if (sy < 0 || sy >= source.height) continue;
      for (std::int64_t x = xs.from; x < xs.to; ++x) {
        const std::int64_t sx = from.Left + Scaled(x - dest.Left, fromWidth, destWidth);
        if (sx < 0 || sx >= source.width) continue;
        const std::uint32_t s = source.At(static_cast<int>(sx), static_cast<int>(sy));
        std::uint32_t& d = At(x, y);
        // Transparent drawing ignores the copy mode and copies every other pixel through
        // unchanged.
        if (transparent) {
          if (s != transparentColor) d = Stored(s);
        } else {
          d = Stored(rop == SRCCOPY ? s : RasterOp(rop, pattern, s, d));
        }
      }
    }
  }

 private:
  struct Span {
    std::int64_t from, to;
    bool empty() const { return from >= to; }
  };

  Span ClipX(std::int64_t from, std::int64_t to) const {
    return {std::max<std::int64_t>(from, 0), std::min<std::int64_t>(to, image_.width)};
  }
  Span ClipY(std::int64_t from, std::int64_t to) const {
    return {std::max<std::int64_t>(from, 0), std::min<std::int64_t>(to, image_.height)};
  }
  // offset * to / from for a non-negative offset and positive spans below 2^32: the
  // product fits 64 unsigned bits.
  static std::int64_t Scaled(std::int64_t offset, std::int64_t to, std::int64_t from) {
    if (to == from) return offset;  // unscaled copies, the usual case, need no division
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(offset) *
                                     static_cast<std::uint64_t>(to) /
                                     static_cast<std::uint64_t>(from));
  }
  bool Inside(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < image_.width && y < image_.height;
  }
  std::uint32_t& At(std::int64_t x, std::int64_t y) {
    // There is no bounds check: callers clip or test Inside first.
    return image_.pixels[static_cast<std::size_t>(y * image_.width + x)];
  }
  void InvertDot(std::int64_t x, std::int64_t y) {
    // Only pixels whose x + y is even are inverted, so the dots line up with the bitmap's grid
    // rather than with the rectangle.
    if (Inside(x, y) && (x + y) % 2 == 0) At(x, y) ^= 0xFFFFFF;
  }

  TBitmapImage& image_;
  bool monochrome_;
};

std::uint32_t Rgb(TColor color) {
  return ColorToRGB(color) & 0xFFFFFF;
}

}  // namespace

// ---- TCanvas -----------------------------------------------------------------

TCanvas::TCanvas() = default;
TCanvas::TCanvas(TBitmap* target) : target_(target) {}
TCanvas::~TCanvas() = default;

TCanvasOp& TCanvas::Record(TCanvasOpKind kind) {
  // A new font snapshot is made only when the font differs from the last one, so consecutive ops
  // drawn with the same font share one TFont.
  if (!fontSnapshot_ || !(*fontSnapshot_ == font_)) {
    auto snapshot = std::make_shared<TFont>();
    snapshot->Assign(font_);
    fontSnapshot_ = std::move(snapshot);
  }
  TCanvasOp& op = ops_.emplace_back();
  op.kind = kind;
  op.font = fontSnapshot_;
  op.brush = brush_;
  op.pen = pen_;
  op.copyMode = copyMode_;
  return op;
}

// Runs a drawing on the bitmap's pixels when the canvas has a bitmap.
template <typename Drawing>
void TCanvas::ApplyToBitmap(Drawing drawing) {
  // Without a bitmap the call is only recorded. With one, Changed runs once per call, after all of
  // its pixels are set.
  if (target_ == nullptr) return;
  Painter painter(target_->MutableImage(), target_->Monochrome());
  drawing(painter);
  target_->Changed();
}

void TCanvas::LineTo(int x, int y) {
  TCanvasOp& op = Record(TCanvasOpKind::Line);
  // The op records the pen position from before the move.
  op.from = penPos_;
  op.point = {x, y};
  // A clear pen draws nothing but still moves the pen.
  if (pen_.Style() != TPenStyle::psClear) {
    ApplyToBitmap([&](Painter& p) {
      p.Line(penPos_, {x, y}, std::max(pen_.Width(), 1), Rgb(pen_.Color()));
    });
  }
  penPos_ = {x, y};
}

void TCanvas::FillRect(const TRect& rect) {
  Record(TCanvasOpKind::FillRect).rect = rect;
  // Brush styles other than bsSolid are recorded but not painted.
  if (brush_.Style() == TBrushStyle::bsSolid)
    ApplyToBitmap([&](Painter& p) { p.Fill(rect, Rgb(brush_.Color())); });
}

void TCanvas::FrameRect(const TRect& rect) {
  Record(TCanvasOpKind::FrameRect).rect = rect;
  if (brush_.Style() == TBrushStyle::bsSolid)
    ApplyToBitmap([&](Painter& p) { p.Frame(rect, 1, Rgb(brush_.Color())); });
}

void TCanvas::Rectangle(const TRect& rect) {
  Record(TCanvasOpKind::Rectangle).rect = rect;
  ApplyToBitmap([&](Painter& p) {
    // The fill comes first and the frame second, so the pen's border lies over the fill. With a
    // clear pen and a non-solid brush, only the op is recorded.
    if (brush_.Style() == TBrushStyle::bsSolid) p.Fill(rect, Rgb(brush_.Color()));
    if (pen_.Style() != TPenStyle::psClear)
      p.Frame(rect, std::max(pen_.Width(), 1), Rgb(pen_.Color()));
  });
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  Record(TCanvasOpKind::DrawFocusRect).rect = rect;
  ApplyToBitmap([&](Painter& p) { p.FocusRect(rect); });
}

TColor TCanvas::Pixels(int x, int y) const {
  // Without a bitmap, -1 is returned for every point.
  return target_ != nullptr ? target_->Pixel(x, y) : -1;
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  TCanvasOp& op = Record(TCanvasOpKind::Pixel);
  op.point = {x, y};
  op.color = color;
  ApplyToBitmap([&](Painter& p) { p.Put(x, y, Rgb(color)); });
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  TCanvasOp& op = Record(TCanvasOpKind::TextOut);
  op.point = {x, y};
  op.text = text;
  // Text is not painted; the pen moves to the modelled right end. At character height 11,
  // TextOut(5, 0, "ab") leaves the pen at (17, 0).
  penPos_ = {Saturated(std::int64_t{x} + TextWidth(text)), y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  TCanvasOp& op = Record(TCanvasOpKind::TextRect);
  op.rect = rect;
  op.point = {x, y};
  op.text = text;
  op.format = DT_SINGLELINE | DT_NOPREFIX;
}

TRect TCanvas::DrawText(std::string_view text, const TRect& rect, unsigned format) {
  // The prefixes are stripped only for measuring and placing: the recorded op keeps the original
  // text together with its format.
  const std::string shown = (format & DT_NOPREFIX) ? std::string(text) : WithoutPrefixes(text);
  const std::vector<std::string_view> lines =
      (format & DT_SINGLELINE) ? std::vector<std::string_view>{shown} : Lines(shown);
  std::int64_t width = 0;
  for (std::string_view line : lines)
    width = std::max<std::int64_t>(width, LineWidth(font_, line));
  // Each line takes one cell, so even empty text is one cell high.
  const std::int64_t height = std::int64_t{CellHeight(font_)} * std::ssize(lines);
  // DT_CALCRECT only measures: nothing is recorded, and the result is anchored at the rectangle's
  // top-left corner.
  if (format & DT_CALCRECT)
    return {rect.Left, rect.Top, Saturated(rect.Left + width), Saturated(rect.Top + height)};

  std::int64_t x = rect.Left;
  // For example, 30-wide text in a 100-wide rectangle at Left 10 starts at 10 + 35 = 45. Text
  // wider than the rectangle starts left of it.
  if (format & DT_CENTER)
    x += (std::int64_t{rect.Right} - rect.Left - width) / 2;
  else if (format & DT_RIGHT)
    x = rect.Right - width;
  std::int64_t y = rect.Top;
  // Vertical placement applies only to single-line text; multi-line text always starts at Top.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    y += (std::int64_t{rect.Bottom} - rect.Top - height) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
    y = rect.Bottom - height;

  TCanvasOp& op = Record(TCanvasOpKind::TextRect);
  op.rect = rect;
  op.point = {Saturated(x), Saturated(y)};
  op.text = text;
  op.format = format;
  return {Saturated(x), Saturated(y), Saturated(x + width), Saturated(y + height)};
}

int FontTextHeight(const TFont& font) {
  return CellHeight(font);
}

int FontCharacterHeight(const TFont& font) {
  return CharacterHeight(font);
}

TSize TCanvas::TextExtent(std::string_view text) const {
  // The text is measured as one line, with '&' and line breaks counted like any other character.
  return {LineWidth(font_, text), CellHeight(font_)};
}

void TCanvas::DrawImage(TCanvasOpKind kind, const TRect& dest, const TBitmap& bitmap) {
  TCanvasOp& op = Record(kind);
  op.rect = dest;
  op.point = {dest.Left, dest.Top};
  // The snapshot is taken before drawing, so a bitmap drawn onto itself reads its
  // former pixels.
  op.image = bitmap.Snapshot();
  // The whole bitmap is the source: Draw keeps its size and StretchDraw scales it to dest.
  op.source = {0, 0, bitmap.Width(), bitmap.Height()};
  op.transparent = bitmap.Transparent();
  op.transparentColor = bitmap.TransparentColor();
  ApplyToBitmap([&](Painter& p) {
    // Transparency comes from the drawn bitmap, and the copy mode and raster pattern come from
    // this canvas.
    p.Blit(dest, *op.image, op.source, op.transparent, Rgb(op.transparentColor), copyMode_,
           Rgb(brush_.Color()));
  });
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  DrawImage(TCanvasOpKind::Draw,
            {x, y, Saturated(std::int64_t{x} + bitmap.Width()),
             Saturated(std::int64_t{y} + bitmap.Height())},
            bitmap);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
  DrawImage(TCanvasOpKind::StretchDraw, rect, bitmap);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  TCanvasOp& op = Record(TCanvasOpKind::CopyRect);
  op.rect = dest;
  op.point = {dest.Left, dest.Top};
  op.source = sourceRect;
  // The op is still recorded, with no image, and nothing is painted.
  if (source.target_ == nullptr) return;  // a canvas without a bitmap has no pixels
  op.image = source.target_->Snapshot();
  ApplyToBitmap([&](Painter& p) {
    // CopyRect never uses the source's transparency. Parts of sourceRect outside the source leave
    // those destination pixels unchanged.
    p.Blit(dest, *op.image, sourceRect, false, 0, copyMode_, Rgb(brush_.Color()));
  });
}

}  // namespace ox
