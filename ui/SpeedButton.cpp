/*
 * Registers the speed button's resource properties and keeps its down state. SetDown,
 * SetGroupIndex and SetAllowAllUp each end in UpdateExclusive, which walks the parent's speed
 * buttons of the same group. Changes to Down, GroupIndex and the glyph are forwarded to the peer,
 * and UpdatePeer replays all three when a peer is made. A click comes from MouseDown recording a
 * press and MouseUp acting on it.
 */
#include "ui/SpeedButton.h"

#include "ui/Peers.h"

namespace ox {

const ClassInfo& TSpeedButton::StaticClassInfo() {
  using S = TSpeedButton;
  static const ClassInfo info =
      ClassBuilder<S>("TSpeedButton", &TGraphicControl::StaticClassInfo())
          .creatable()
          .property("AllowAllUp", &S::AllowAllUp, &S::SetAllowAllUp)
          .defaultValue(0)
          .property("GroupIndex", &S::GroupIndex, &S::SetGroupIndex)
          .defaultValue(0)
          .property("Down", &S::Down, &S::SetDown)
          .defaultValue(0)
          .property("Flat", &S::Flat, &S::SetFlat)
          .defaultValue(0)
          .object<TBitmap>("Glyph", &S::Glyph, &S::SetGlyph)
          .enumeration("Layout", &S::Layout, &S::SetLayout, ButtonLayoutNames())
          .defaultValue(static_cast<int>(TButtonLayout::blGlyphLeft))
          .property("Margin", &S::Margin, &S::SetMargin)
          .defaultValue(-1)
          .property("NumGlyphs", &S::NumGlyphs, &S::SetNumGlyphs)
          .defaultValue(1)
          .property("Spacing", &S::Spacing, &S::SetSpacing)
          .defaultValue(4)
          .property("Transparent", &S::Transparent, &S::SetTransparent)
          .defaultValue(1)
          .build();
  return info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool value) {
  // Outside a group a button is never made down.
  if (groupIndex_ == 0) value = false;
  // A down button refuses to come up without AllowAllUp: in group 1 without it, SetDown(false) on
  // the down button leaves it down.
  if (value == down_ || (down_ && !allowAllUp_)) return;
  down_ = value;
  ForwardState();
  if (down_) UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int value) {
  if (value == groupIndex_) return;
  groupIndex_ = value;
  ForwardGroupIndex();
  // A down button joining a group brings the group's other down buttons up.
  UpdateExclusive();
}

void TSpeedButton::ForwardState() const {
  if (auto* peer = PeerAs<ButtonPeer>())
    peer->SetState(down_ ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TSpeedButton::ForwardGroupIndex() const {
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetGroupIndex(groupIndex_);
}

void TSpeedButton::GlyphUpdated() {
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetGlyph(PeerGlyphOf(*this));
}

void TSpeedButton::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Button;
  traits.buttonKind = PeerButtonKind::Speed;
}

void TSpeedButton::UpdatePeer() {
  TGraphicControl::UpdatePeer();
  ForwardState();
  ForwardGroupIndex();
  GlyphUpdated();
}

void TSpeedButton::SetAllowAllUp(bool value) {
  if (value == allowAllUp_) return;
  allowAllUp_ = value;
  UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  // With GroupIndex 0 or no parent there is no group to share with.
  if (groupIndex_ == 0 || Parent() == nullptr) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (other == nullptr || other == this || other->groupIndex_ != groupIndex_) continue;
    // Others come up only when this button is down; AllowAllUp is copied to every member of the
    // group either way.
    if (down_ && other->down_) {
      other->down_ = false;
      other->ForwardState();
    }
    other->allowAllUp_ = allowAllUp_;
  }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A press counts only for the left button on an enabled button; MouseUp reads and clears it.
  if (button == TMouseButton::mbLeft) pressed_ = Enabled();
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseUp(this, button, shift, x, y);
  if (button != TMouseButton::mbLeft || !pressed_) return;
  pressed_ = false;
  // A release outside the button, such as at x equal to Width(), makes no click.
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || !Enabled()) return;
  if (groupIndex_ != 0) SetDown(!down_);
  Click();
}

bool TSpeedButton::DialogChar(char key, TShiftState) {
  // No focus is involved, so the key needs only an accelerator match and an enabled, visible
  // button on a showing parent.
  if (!IsAccel(key, Caption()) || !Enabled() || !Visible() || Parent() == nullptr ||
      !Parent()->Showing())
    return false;
  Click();
  return true;
}

}  // namespace ox
