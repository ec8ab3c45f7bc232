/*
 * Turns a backend's input calls into window messages, sent at once to the control's own window or,
 * for a windowless control, to its parent's window. Target looks up the receiving handle on every
 * call, so once the control is gone each call does nothing. Only Mouse uses the offset that Target
 * reports; keys, characters, focus and close carry no point.
 */
#include "ui/PeerInput.h"

#include "ui/Controls.h"
#include "ui/Forms.h"

namespace ox {

PeerInput::PeerInput(TControl* control) : control_(control) {}

HWND PeerInput::Target(TPoint* offset) const {
  TControl* control = control_.get();
  if (control == nullptr) return nullptr;
  *offset = {};
  // A windowed control takes its own messages, and the offset stays at zero.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) return windowed->Handle();
  TWinControl* parent = control->Parent();
  if (parent == nullptr) return nullptr;
  *offset = {control->Left(), control->Top()};
  return parent->Handle();
}

void PeerInput::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  TPoint offset;
  if (HWND window = Target(&offset)) SendMessage(window, message, wParam, lParam);
}

void PeerInput::KeyDown(WPARAM key, bool alt) const {
  Send(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 0);
}

void PeerInput::KeyUp(WPARAM key, bool alt) const {
  Send(alt ? WM_SYSKEYUP : WM_KEYUP, key, 0);
}

void PeerInput::Type(std::string_view bytes) const {
  for (char byte : bytes)
    Send(WM_CHAR, static_cast<unsigned char>(byte), 0);
}

void PeerInput::SysChar(char key) const {
  Send(WM_SYSCHAR, static_cast<unsigned char>(key), 0);
}

void PeerInput::Mouse(UINT message, int x, int y) const {
  TPoint offset;
  if (HWND window = Target(&offset))
    SendMessage(window, message, 0, MAKELPARAM(x + offset.X, y + offset.Y));
}

void PeerInput::Focus() const {
  TPoint offset;
  if (HWND window = Target(&offset)) SetFocusWindow(window);
}

void PeerInput::Close() const {
  TControl* control = control_.get();
  TCustomForm* form = control != nullptr ? control->ParentForm() : nullptr;
  // With no form around the control, nothing is sent.
  if (form != nullptr) SendMessage(form->Handle(), WM_CLOSE, 0, 0);
}

}  // namespace ox
