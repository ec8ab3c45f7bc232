/*
 * Implements the check box's three-state logic and its registration for form resources. Every
 * change of state goes through SetState: it stores the state, passes it to the Button peer if one
 * exists, and fires OnClick through TControl::Click unless the form is loading. SetChecked,
 * Toggle, Click and the accelerator path all end in SetState. UpdatePeer resends the state after
 * the base class refreshes the peer, so a peer made later still shows the current state.
 */
#include "ui/CheckBox.h"

#include "ui/Peers.h"
#include "ui/TakeFocus.h"

namespace ox {

const std::vector<std::string>& CheckBoxStateNames() {
  static const std::vector<std::string> names{"cbUnchecked", "cbChecked", "cbGrayed"};
  return names;
}

const std::vector<std::string>& LeftRightNames() {
  static const std::vector<std::string> names{"taLeftJustify", "taRightJustify"};
  return names;
}

const ClassInfo& TCheckBox::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TCheckBox>("TCheckBox", &TButtonControl::StaticClassInfo())
          .creatable()
          .enumeration("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment,
                       LeftRightNames())
          .defaultValue(static_cast<int>(TAlignment::taRightJustify))
          .property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed)
          .defaultValue(0)
          .property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)
          .defaultValue(0)
          .enumeration("State", &TCheckBox::State, &TCheckBox::SetState, CheckBoxStateNames())
          .defaultValue(0)
          .build();
  return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState state) {
  // Setting the state it already has returns here, so OnClick fires only on a real change; calling
  // SetChecked(true) twice fires once.
  if (state == state_) return;
  state_ = state;
  ForwardState();
  // The call is qualified as TControl::Click because this class overrides Click to toggle, and a
  // virtual call would change the state again.
  if (!IsLoading()) TControl::Click();
}

void TCheckBox::ForwardState() const {
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetState(state_);
}

void TCheckBox::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Button;
  traits.buttonKind = PeerButtonKind::Check;
}

void TCheckBox::UpdatePeer() {
  TButtonControl::UpdatePeer();
  ForwardState();
}

void TCheckBox::SetChecked(bool checked) {
  SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TCheckBox::SetAlignment(TAlignment value) {
  // The check box has no centred text.
  if (value != TAlignment::taCenter) alignment_ = value;
}

void TCheckBox::Toggle() {
  // Traced with AllowGrayed: unchecked, then grayed, then checked, then unchecked. Without it,
  // unchecked and checked alternate, and a grayed box set from code goes to checked.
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

void TCheckBox::Click() {
  Toggle();
}

bool TCheckBox::DialogChar(char key, TShiftState shift) {
  // Keys that are not the caption's accelerator, and accelerators that arrive while the box cannot
  // take focus, go to the base class.
  if (!IsAccel(key, Caption()) || !CanFocus()) return TButtonControl::DialogChar(key, shift);
  // The accelerator focuses the box and toggles it when the focus arrived.
  if (TakeFocus(*this)) Toggle();
  return true;
}

LRESULT TCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The answer is the enum's ordinal: 0 unchecked, 1 checked, 2 grayed.
  if (message == BM_GETCHECK) return static_cast<LRESULT>(State());
  return TButtonControl::WindowProc(message, wParam, lParam);
}

}  // namespace ox
