/*
 * Draws a panel itself, from the outside in: an optional sunken two-pixel border, the outer bevel,
 * a band of the panel's colour BorderWidth wide, and the inner bevel. It then fills what remains
 * and draws the caption inside it. Setters that change any of these widths also redo the child
 * layout, because AdjustClientRect insets the children by the same widths. ClientWidth and
 * ClientHeight leave out the two-pixel border.
 */
#include "ui/Panel.h"

#include <algorithm>
#include <cstdint>

#include "ui/Canvas.h"
#include "ui/Peers.h"

namespace ox {

const std::vector<std::string>& BevelCutNames() {
  static const std::vector<std::string> names{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  return names;
}

const ClassInfo& TPanel::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TPanel>("TPanel", &TCustomControl::StaticClassInfo())
          .creatable()
          .enumeration("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, AlignmentNames())
          .defaultValue(static_cast<int>(TAlignment::taCenter))
          .enumeration("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, BevelCutNames())
          .defaultValue(static_cast<int>(TBevelCut::bvNone))
          .enumeration("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, BevelCutNames())
          .defaultValue(static_cast<int>(TBevelCut::bvRaised))
          .property("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth)
          .defaultValue(1)
          .enumeration("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle,
                       BorderStyleNames())
          .defaultValue(static_cast<int>(TBorderStyle::bsNone))
          .property("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth)
          .defaultValue(0)
          .property("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint)
          .defaultValue(1)
          .property("ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground)
          .defaultValue(1)
          .build();
  return info;
}

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut value) {
  bevelInner_ = value;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  bevelOuter_ = value;
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelWidth(int value) {
  // A bevel width of 0 or below becomes 1.
  bevelWidth_ = std::max(value, 1);
  AlignControls();
  Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle value) {
  borderStyle_ = value;
  AlignControls();
  Invalidate();
}

void TPanel::SetBorderWidth(int value) {
  // A negative border width becomes 0.
  borderWidth_ = std::max(value, 0);
  AlignControls();
  Invalidate();
}

namespace {

// `width` rings inside rect: the top and left edges in `topLeft`, the bottom and right
// edges in `bottomRight`; rect shrinks by them.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight, int width) {
  // The bottom and right edges are drawn last and own the corners. Example: {0,0,10,10} gets the
  // top {0,0,9,1}, the left {0,0,1,9}, the bottom {0,9,10,10} and the right {9,0,10,10}, then
  // shrinks to {1,1,9,9}. The loop stops once the rect is empty, so a large width never inverts
  // it.
  for (int i = 0; i < width && rect.Width() > 0 && rect.Height() > 0; ++i) {
    canvas.Brush().SetColor(topLeft);
    canvas.FillRect({rect.Left, rect.Top, rect.Right - 1, rect.Top + 1});
    canvas.FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1});
    canvas.Brush().SetColor(bottomRight);
    canvas.FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    canvas.FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
}

void Bevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width) {
  if (cut == TBevelCut::bvNone) return;
  // A space bevel takes up room but draws nothing.
  if (cut == TBevelCut::bvSpace) {
    rect = {rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width};
    return;
  }
  // Raised puts the light colour on the top and left edges; lowered swaps the two colours.
  const bool raised = cut == TBevelCut::bvRaised;
  Frame3D(canvas, rect, raised ? clBtnHighlight : clBtnShadow,
          raised ? clBtnShadow : clBtnHighlight, width);
}

}  // namespace

void TPanel::Paint(TCanvas& canvas) {
  TRect rect{0, 0, Width(), Height()};
  // Two one-pixel rings, shadow over dark shadow on the top and left, give the sunken border;
  // EdgeWidth counts them as 2.
  if (borderStyle_ == TBorderStyle::bsSingle) {
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
  }
  Bevel(canvas, rect, bevelOuter_, bevelWidth_);
  // The border band is drawn as rings in the panel's own colour.
  Frame3D(canvas, rect, Color(), Color(), borderWidth_);
  Bevel(canvas, rect, bevelInner_, bevelWidth_);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(rect);
  canvas.Font().Assign(*Font());
  // A clear brush leaves the fill behind the caption; the text is kept on one line and centred
  // vertically in what is left inside the bevels.
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  const unsigned format = alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                          : alignment_ == TAlignment::taCenter     ? DT_CENTER
                                                                   : DT_LEFT;
  canvas.DrawText(Caption(), rect, format | DT_SINGLELINE | DT_VCENTER);
}

void TPanel::DescribePeer(PeerTraits& traits) const {
  TCustomControl::DescribePeer(traits);
  // Makes Paint responsible for drawing the whole panel.
  traits.paintsItself = true;
}

int TPanel::EdgeWidth() const {
  return borderStyle_ == TBorderStyle::bsSingle ? 2 : 0;
}

int TPanel::ClientWidth() const {
  return std::max(Width() - 2 * EdgeWidth(), 0);
}

int TPanel::ClientHeight() const {
  return std::max(Height() - 2 * EdgeWidth(), 0);
}

// Summed in 64 bits so that a huge BorderWidth plus two bevel widths cannot overflow, then capped
// at 1<<20. Example: border 3 with a raised outer bevel of width 2 and no inner bevel gives an
// inset of 5.
void TPanel::AdjustClientRect(TRect& rect) const {
  std::int64_t sum = borderWidth_;
  if (bevelOuter_ != TBevelCut::bvNone) sum += bevelWidth_;
  if (bevelInner_ != TBevelCut::bvNone) sum += bevelWidth_;
  // Any width beyond the coordinate range leaves no room at all.
  const int inset = static_cast<int>(std::min<std::int64_t>(sum, 1 << 20));
  rect = {rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
}

}  // namespace ox
