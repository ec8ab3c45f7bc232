/*
 * Implements push buttons. Default and Cancel are stored and forwarded to the button peer when one
 * exists, and a peer refresh sends both again. A click sets the parent form's modal result before
 * the base click runs. The dialog-key hooks decide which button answers Enter, Escape or the
 * caption's accelerator.
 */
#include "ui/Button.h"

#include "ui/Forms.h"
#include "ui/Peers.h"

namespace ox {

const ClassInfo& TButton::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TButton>("TButton", &TButtonControl::StaticClassInfo())
          .creatable()
          .property("Cancel", &TButton::Cancel, &TButton::SetCancel)
          .defaultValue(0)
          .property("Default", &TButton::Default, &TButton::SetDefault)
          .defaultValue(0)
          .property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
          .defaultValue(mrNone)
          .build();
  return info;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetDefault(bool value) {
  default_ = value;
  ForwardDefault();
}

void TButton::SetCancel(bool value) {
  cancel_ = value;
  ForwardCancel();
}

void TButton::ForwardDefault() const {
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetDefault(default_);
}

void TButton::ForwardCancel() const {
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetCancel(cancel_);
}

void TButton::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Button;
  traits.buttonKind = PeerButtonKind::Push;
}

void TButton::UpdatePeer() {
  TButtonControl::UpdatePeer();
  ForwardDefault();
  ForwardCancel();
}

void TButton::Click() {
  // With mrNone, or without a parent form, the form's modal result is left as it is.
  if (modalResult_ != mrNone)
    if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

bool TButton::TakesEnter() const {
  const TCustomForm* form = ParentForm();
  const TWinControl* focused = form != nullptr ? form->ActiveControl() : nullptr;
  // A focused button takes Enter away from the Default one. For example, with button A focused and
  // B the Default, Enter clicks only A; with an edit focused, Enter goes to B.
  if (focused != nullptr && focused->Is<TButton>()) return focused == this;
  return default_;
}

bool TButton::DialogKey(std::uint16_t key, TShiftState shift) {
  const bool mine = (key == VK_RETURN && TakesEnter()) || (key == VK_ESCAPE && cancel_);
  // The shift state must be exactly zero, so Shift+Enter or Ctrl+Escape passes to the base. A
  // button that cannot take the focus also passes the key on.
  if (mine && shift == 0 && CanFocus()) {
    Click();
    return true;
  }
  return TButtonControl::DialogKey(key, shift);
}

bool TButton::DialogChar(char key, TShiftState shift) {
  // The key clicks the button only when IsAccel matches it against the caption and the button can
  // take the focus. Otherwise the base decides.
  if (!IsAccel(key, Caption()) || !CanFocus()) return TButtonControl::DialogChar(key, shift);
  Click();
  return true;
}

}  // namespace ox
