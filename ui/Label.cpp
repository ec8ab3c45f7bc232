/*
 * Implements a label: a graphic control that draws its caption with alignment and layout flags.
 * With AutoSize on, it resizes itself to the measured text, and its accelerator character moves
 * the focus to FocusControl. Setters that change the measured text re-run AdjustBounds; the others
 * only invalidate. AdjustBounds is skipped while loading, and Loaded runs it once the resource has
 * been read.
 */
#include "ui/Label.h"

#include "ui/Canvas.h"
#include "ui/Peers.h"
#include "ui/TakeFocus.h"

namespace ox {

// The names follow TTextLayout's order; the table is built once on the first call.
const std::vector<std::string>& TextLayoutNames() {
  static const std::vector<std::string> names{"tlTop", "tlCenter", "tlBottom"};
  return names;
}

const ClassInfo& TLabel::StaticClassInfo() {
  using L = TLabel;
  // Each defaultValue follows the property it belongs to; FocusControl has none.
  static const ClassInfo info =
      ClassBuilder<L>("TLabel", &TGraphicControl::StaticClassInfo())
          .creatable()
          .enumeration("Alignment", &L::Alignment, &L::SetAlignment, AlignmentNames())
          .defaultValue(static_cast<int>(TAlignment::taLeftJustify))
          .property("AutoSize", &L::AutoSize, &L::SetAutoSize)
          .defaultValue(1)
          .object<TWinControl>("FocusControl", &L::FocusControl, &L::SetFocusControl)
          .enumeration("Layout", &L::Layout, &L::SetLayout, TextLayoutNames())
          .defaultValue(static_cast<int>(TTextLayout::tlTop))
          .property("ShowAccelChar", &L::ShowAccelChar, &L::SetShowAccelChar)
          .defaultValue(1)
          .property("Transparent", &L::Transparent, &L::SetTransparent)
          .defaultValue(0)
          .property("WordWrap", &L::WordWrap, &L::SetWordWrap)
          .defaultValue(0)
          .build();
  return info;
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetFocusControl(TWinControl* control) {
  focusControl_ = control;
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  AdjustBounds();
}

// Besides refitting the bounds, the label is repainted because the drawn text changes.
void TLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  layout_ = value;
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
  const TRect rect{0, 0, Width(), Height()};
  canvas.Font().Assign(*Font());
  // A disabled label keeps its font but draws in clGrayText.
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  // An opaque label fills its rectangle with Color. The brush is then cleared in either case, so
  // DrawText leaves the background as it is.
  if (!transparent_) {
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
  }
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  unsigned format = alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                    : alignment_ == TAlignment::taCenter     ? DT_CENTER
                                                             : DT_LEFT;
  if (!showAccelChar_) format |= DT_NOPREFIX;
  // Centred and bottom layouts place one line.
  if (layout_ == TTextLayout::tlCenter) format |= DT_SINGLELINE | DT_VCENTER;
  if (layout_ == TTextLayout::tlBottom) format |= DT_SINGLELINE | DT_BOTTOM;
  canvas.DrawText(Caption(), rect, format);
}

void TLabel::DescribePeer(PeerTraits& traits) const {
  TGraphicControl::DescribePeer(traits);
  traits.paintsItself = true;
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // Nothing is measured while loading or with AutoSize off.
  if (IsLoading() || !autoSize_) return;
  TCanvas canvas;
  canvas.Font().Assign(*Font());
  // An empty caption (or a lone accelerator mark) still takes one line.
  std::string text = Caption();
  if (text.empty() || (showAccelChar_ && text == "&")) text += ' ';
  // Measured on a scratch canvas with the label's font, starting from the current size.
  const TRect rect = canvas.DrawText(text, {0, 0, Width(), Height()},
                                     DT_CALCRECT | (showAccelChar_ ? 0 : DT_NOPREFIX));
  // Word wrap keeps the width and takes only the height. A right-justified label keeps its right
  // edge: with Left 10, Width 65 and a measured 40, the new left is 35.
  const int width = wordWrap_ ? Width() : rect.Width();
  const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - width : Left();
  SetBounds(left, Top(), width, rect.Height());
}

bool TLabel::DialogChar(char key, TShiftState) {
  TWinControl* target = focusControl_.get();
  // Returns false, leaving the key to others, when there is no target, the label is disabled,
  // accelerators are off, the key does not match, or the target cannot take the focus.
  if (target == nullptr || !Enabled() || !showAccelChar_ || !IsAccel(key, Caption()) ||
      !target->CanFocus())
    return false;
  return TakeFocus(*target);
}

}  // namespace ox
