/*
 * Registers the radio button's resource properties and carries out its checking. SetChecked is the
 * one path that stores the state, forwards it to the peer, moves the tab stop and unchecks
 * siblings. Click, the accelerator and the focus arriving all end in it.
 */
#include "ui/RadioButton.h"

#include "ui/CheckBox.h"
#include "ui/Peers.h"
#include "ui/TakeFocus.h"

namespace ox {

const ClassInfo& TRadioButton::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TRadioButton>("TRadioButton", &TButtonControl::StaticClassInfo())
          .creatable()
          .enumeration("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment,
                       LeftRightNames())
          .defaultValue(static_cast<int>(TAlignment::taRightJustify))
          .property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
          .defaultValue(0)
          .build();
  return info;
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool checked) {
  // The early return ends the recursion: unchecking a sibling that is already unchecked does
  // nothing, and SetChecked(false) on a sibling never reaches the loop below.
  if (checked == checked_) return;
  checked_ = checked;
  ForwardState();
  SetTabStop(checked);
  if (!checked) return;
  if (TWinControl* parent = Parent()) {
    // Every other radio button of the same parent that GroupsWith accepts is unchecked, one at a
    // time, each forwarding its own state to its peer.
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
          sibling && sibling != this && GroupsWith(*sibling))
        sibling->SetChecked(false);
  }
  if (!IsLoading()) TControl::Click();
}

bool TRadioButton::GroupsWith(const TControl&) const {
  return true;
}

void TRadioButton::ForwardState() const {
  if (auto* peer = PeerAs<ButtonPeer>())
    peer->SetState(checked_ ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TRadioButton::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Button;
  traits.buttonKind = PeerButtonKind::Radio;
}

void TRadioButton::UpdatePeer() {
  TButtonControl::UpdatePeer();
  ForwardState();
}

void TRadioButton::SetAlignment(TAlignment value) {
  // taCenter is ignored, so the alignment stays on the left or the right side.
  if (value != TAlignment::taCenter) alignment_ = value;
}

void TRadioButton::Click() {
  SetChecked(true);
}

bool TRadioButton::DialogChar(char key, TShiftState shift) {
  // Without a matching accelerator, or when the button can't take the focus, the key is left to
  // the base handling.
  if (!IsAccel(key, Caption()) || !CanFocus()) return TButtonControl::DialogChar(key, shift);
  TakeFocus(*this);  // the focus arriving checks the button
  return true;
}

LRESULT TRadioButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = TButtonControl::WindowProc(message, wParam, lParam);
  // The window control checks a radio button the keyboard moves the focus to (after
  // the enter events, and only when none of them moved the focus on).
  if (message == WM_SETFOCUS && !Pressing() && !checked_ && Focused()) Click();
  return result;
}

}  // namespace ox
