/*
 * Implements the bitmap check box. The state lives in state_, and every change goes through
 * SetState, which pushes it to the button peer. Each state has its own glyph strip and cell count;
 * SetGlyph fills the strip from a copy or from the drawn default box, and takes the count from the
 * strip's shape. Paint fills the client, then draws the caption beside the cell of the current
 * state's glyph, then the focus rectangle when focused, then the glyph cell on top. Clicks, the
 * space key and the caption's accelerator all end in Toggle.
 */
#include "controls/BtChkBox.h"

#include <algorithm>
#include <string>

#include "platform/WinMessages.h"
#include "ui/Canvas.h"
#include "ui/Peers.h"
#include "ui/TakeFocus.h"

namespace ox {

namespace {

// One square picture, so SetGlyph finds width % height == 0 and width / height == 1, a single
// cell.
constexpr int kBoxSide = 13;

// A 3-pixel-thick tick across columns 3 to 9 of a box: the top row of each column.
constexpr int kTickTop[] = {5, 6, 7, 6, 5, 4, 3};

}  // namespace

// No picture resources ship with the program, so the default boxes are drawn here,
// one 13 x 13 picture each (so the glyph counts stay 1): a grey-framed box, white
// inside (silver when grayed), with a tick for checked (black) and grayed (grey).
// Fuchsia, which the pictures do not use, is their transparent colour, so the frame
// survives transparent drawing.
void LoadDefaultCheckGlyph(TBitmap& bitmap, TCheckBoxState state) {
  bitmap.SetSize(kBoxSide, kBoxSide);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(state == TCheckBoxState::cbGrayed ? clSilver : clWhite);
  canvas.FillRect({0, 0, kBoxSide, kBoxSide});
  canvas.Brush().SetColor(clGray);
  canvas.FrameRect({0, 0, kBoxSide, kBoxSide});
  // Example: column 0 lands at x = 3 on rows 5 to 7, column 2 at x = 5 on rows 7 to 9 (the lowest
  // point), and column 6 at x = 9 on rows 3 to 5. All of these stay inside the frame rows 0 and
  // 12.
  if (state != TCheckBoxState::cbUnchecked) {
    const TColor tick = state == TCheckBoxState::cbChecked ? clBlack : clGray;
    for (int column = 0; column < 7; ++column)
      for (int row = 0; row < 3; ++row)
        bitmap.SetPixel(3 + column, kTickTop[column] + row, tick);
  }
  bitmap.SetTransparentColor(clFuchsia);
}

const ClassInfo& TBitCheckBox::StaticClassInfo() {
  using B = TBitCheckBox;
  // Built once, on the first call. Each listed default matches the field's initial value, so a
  // property left at its starting value is recognised as default.
  static const ClassInfo info =
      ClassBuilder<B>("TBitCheckBox", &TCustomControl::StaticClassInfo())
          .creatable()
          .enumeration("Alignment", &B::Alignment, &B::SetAlignment, LeftRightNames())
          .defaultValue(static_cast<int>(TAlignment::taRightJustify))
          .property("AllowGrayed", &B::AllowGrayed, &B::SetAllowGrayed)
          .defaultValue(0)
          .property("Checked", &B::Checked, &B::SetChecked)
          .defaultValue(0)
          .enumeration("State", &B::State, &B::SetState, CheckBoxStateNames())
          .defaultValue(0)
          .object<TBitmap>("CheckedGlyph", &B::CheckedGlyph, &B::SetCheckedGlyph)
          .object<TBitmap>("UncheckedGlyph", &B::UncheckedGlyph, &B::SetUncheckedGlyph)
          .object<TBitmap>("GrayedGlyph", &B::GrayedGlyph, &B::SetGrayedGlyph)
          .property("CheckedNumGlyphs", &B::CheckedNumGlyphs, &B::SetCheckedNumGlyphs)
          .defaultValue(1)
          .property("UncheckedNumGlyphs", &B::UncheckedNumGlyphs, &B::SetUncheckedNumGlyphs)
          .defaultValue(1)
          .property("GrayedNumGlyphs", &B::GrayedNumGlyphs, &B::SetGrayedNumGlyphs)
          .defaultValue(1)
          .property("Ctl3D", &B::Ctl3D, &B::SetCtl3D)
          .defaultValue(1)
          .property("ParentCtl3D", &B::ParentCtl3D, &B::SetParentCtl3D)
          .defaultValue(1)
          .build();
  return info;
}

TBitCheckBox::TBitCheckBox(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  // Null draws the built-in box for each state, which also sets each glyph count to 1 through
  // SetGlyph.
  SetCheckedGlyph(nullptr);
  SetUncheckedGlyph(nullptr);
  SetGrayedGlyph(nullptr);
}

void TBitCheckBox::SetState(TCheckBoxState state) {
  // No comparison with the old state, so setting the same state still reaches the peer again.
  state_ = state;
  ForwardState();
}

void TBitCheckBox::SetChecked(bool checked) {
  SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TBitCheckBox::ForwardState() const {
  // There is no peer before the window exists; UpdatePeer forwards the state once there is one.
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetState(state_);
}

void TBitCheckBox::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Button;
  traits.buttonKind = PeerButtonKind::Check;
  traits.paintsItself = true;
}

void TBitCheckBox::UpdatePeer() {
  TCustomControl::UpdatePeer();
  // After the base class has set up the peer, it gets the current state, so a recreated peer does
  // not fall back to a stale one.
  ForwardState();
}

void TBitCheckBox::DoEnter() {
  Invalidate();
  TCustomControl::DoEnter();
}

void TBitCheckBox::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

void TBitCheckBox::SetAlignment(TAlignment value) {
  // Center is ignored because the box sits only at the left or right edge, so the previous side
  // stays; the repaint still happens.
  if (value != TAlignment::taCenter) alignment_ = value;
  Invalidate();
}

void TBitCheckBox::SetGlyph(GlyphIndex index, TBitmap* bitmap) {
  Glyph& glyph = glyphs_[index];
  if (bitmap != nullptr)
    glyph.bitmap->Assign(*bitmap);
  else
    LoadDefaultCheckGlyph(*glyph.bitmap, index == kChecked     ? TCheckBoxState::cbChecked
                                         : index == kUnchecked ? TCheckBoxState::cbUnchecked
                                                               : TCheckBoxState::cbGrayed);
  const int width = glyph.bitmap->Width();
  const int height = glyph.bitmap->Height();
  // Example: a 26 x 13 strip gives count 2, a 39 x 13 strip gives 3, clamped to 2, and 20 x 13
  // leaves the old count. A zero height skips the division.
  if (height > 0 && width % height == 0) SetNumGlyphs(index, width / height);
  Invalidate();
}

void TBitCheckBox::SetNumGlyphs(GlyphIndex index, int value) {
  // Paint divides the width by this count and PaintGlyph reads the second cell only at 2, so the
  // lower bound of 1 also keeps that division safe.
  glyphs_[index].count = std::clamp(value, 1, 2);
  Invalidate();
}

void TBitCheckBox::Toggle() {
  switch (state_) {
    case TCheckBoxState::cbUnchecked:
      SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked:
      SetState(TCheckBoxState::cbUnchecked);
      break;
    case TCheckBoxState::cbGrayed:
      SetState(TCheckBoxState::cbChecked);
      break;
  }
}

void TBitCheckBox::Click() {
  // Toggled before the base Click, so OnClick handlers already see the new state.
  Toggle();
  TCustomControl::Click();
  TakeFocus(*this);
}

bool TBitCheckBox::DialogChar(char key, TShiftState shift) {
  // Keys that are not this caption's accelerator, and boxes that cannot take the focus, go to the
  // base class.
  if (!IsAccel(key, Caption()) || !CanFocus()) return TCustomControl::DialogChar(key, shift);
  // The key counts as handled even when focusing fails; the box toggles only if it got the focus.
  if (TakeFocus(*this)) Toggle();
  return true;
}

void TBitCheckBox::DefaultKeyDown(std::uint16_t key, TShiftState shift) {
  // Shift alone still counts, while Alt or Ctrl with space is left alone. Going through Click
  // means the space key also fires OnClick.
  if (key == VK_SPACE && (shift & (ssAlt | ssCtrl)) == 0) Click();
}

const TBitCheckBox::Glyph& TBitCheckBox::CurrentGlyph() const {
  switch (state_) {
    case TCheckBoxState::cbChecked:
      return glyphs_[kChecked];
    case TCheckBoxState::cbGrayed:
      return glyphs_[kGrayed];
    case TCheckBoxState::cbUnchecked:
      break;
  }
  // The unchecked state, and any value outside the three listed, use the unchecked glyph.
  return glyphs_[kUnchecked];
}

void TBitCheckBox::Paint(TCanvas& canvas) {
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  canvas.Font().Assign(*Font());
  canvas.Brush().SetColor(Color());
  canvas.FillRect(client);
  const Glyph& glyph = CurrentGlyph();
  // count is never below 1; a 26-pixel strip with 2 cells gives 13.
  const int cellWidth = glyph.bitmap->Width() / glyph.count;
  const TRect textRect = TextRect(canvas, cellWidth);
  PaintCaption(canvas, textRect);
  // Grown by one pixel on each side around the caption, but kept from crossing the left and top
  // edges and the client bottom.
  if (Focused())
    canvas.DrawFocusRect({std::max(textRect.Left - 1, 0), std::max(textRect.Top - 1, 0),
                          textRect.Right + 1, std::min(textRect.Bottom + 1, client.Bottom)});
  PaintGlyph(canvas, glyph, cellWidth);
}

// Right of the box (or at the left edge when the box is right), as wide as the
// caption without its accelerator mark, a little taller than a line; inside the client.
TRect TBitCheckBox::TextRect(const TCanvas& canvas, int cellWidth) const {
  const std::string& caption = Caption();
  const int textHeight = canvas.TextHeight(caption);
  TRect rect;
  // Example: a 13-pixel cell with the box on the left puts the caption at x = 17; a client 17 high
  // with 13-pixel text gives Top = (17 - 13) / 2 - 2 = 0 and Bottom = 16.
  rect.Left = alignment_ == TAlignment::taRightJustify ? cellWidth + 4 : 1;
  rect.Right = rect.Left + canvas.TextWidth(caption);
  // An accelerator mark is not drawn, so the width of one '&' is taken off to keep the focus
  // rectangle close to the visible text.
  if (caption.find('&') != std::string::npos) rect.Right -= canvas.TextWidth("&");
  rect.Top = (ClientHeight() - textHeight) / 2 - 2;
  rect.Bottom = rect.Top + textHeight + 3;
  // Clamped after the sums so that Left <= Right and Top <= Bottom hold even for captions wider or
  // taller than the client.
  rect.Left = std::clamp(rect.Left, 0, ClientWidth());
  rect.Right = std::clamp(rect.Right, rect.Left, ClientWidth());
  rect.Top = std::clamp(rect.Top, 0, ClientHeight());
  rect.Bottom = std::clamp(rect.Bottom, rect.Top, ClientHeight());
  return rect;
}

// Enabled: in the font colour. Disabled: embossed (with Ctl3D) in the highlight
// colour one pixel down and right, then in the grayed-text colour.
void TBitCheckBox::PaintCaption(TCanvas& canvas, const TRect& textRect) const {
  constexpr unsigned kFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  // A clear brush keeps the text from repainting the background that Paint has already filled.
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  if (Enabled()) {
    canvas.DrawText(Caption(), textRect, kFormat);
    return;
  }
  if (ctl3D_) {
    canvas.Font().SetColor(clBtnHighlight);
    canvas.DrawText(Caption(),
                    {textRect.Left + 1, textRect.Top + 1, textRect.Right + 1, textRect.Bottom + 1},
                    kFormat);
  }
  canvas.Font().SetColor(clGrayText);
  canvas.DrawText(Caption(), textRect, kFormat);
}

// The enabled cell, or the disabled one when the glyph has it, drawn transparently at
// the box's side, vertically centred.
void TBitCheckBox::PaintGlyph(TCanvas& canvas, const Glyph& glyph, int cellWidth) const {
  const int height = glyph.bitmap->Height();
  if (cellWidth <= 0 || height <= 0) return;
  // The second cell is used only when the box is disabled and the strip has two cells; otherwise
  // the enabled cell is shown in both states.
  const int source = !Enabled() && glyph.count == 2 ? cellWidth : 0;
  // The cell is copied into its own bitmap so that transparent drawing covers only that cell, not
  // the whole strip.
  TBitmap cell;
  cell.SetSize(cellWidth, height);
  cell.Canvas().CopyRect({0, 0, cellWidth, height}, glyph.bitmap->Canvas(),
                         {source, 0, source + cellWidth, height});
  cell.SetTransparentColor(glyph.bitmap->TransparentColor());
  cell.SetTransparent(true);
  // With the caption on the right the box sits at x = 0; otherwise it sits at the right edge.
  const int left = alignment_ == TAlignment::taRightJustify ? 0 : ClientWidth() - cellWidth;
  canvas.Draw(left, (ClientHeight() - height) / 2, cell);
}

LRESULT TBitCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answers with the state's numeric value and does not pass the message on to the base class.
  if (message == BM_GETCHECK) return static_cast<LRESULT>(State());
  return TCustomControl::WindowProc(message, wParam, lParam);
}

}  // namespace ox
