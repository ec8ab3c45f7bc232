// The way a backend hands a person's input to the model: as the window messages the
// model already understands, sent to the control's window handle through
// platform/WinMessages, so focus changes, key preview, the dialog keys and clicks run
// exactly as they do headless. A native widget keeps no text or check state of its
// own: a typed character goes in as WM_CHAR and the model's new text comes back to
// the peer through SetText.
#pragma once

#include <string_view>

#include "platform/WinMessages.h"
#include "ui/Classes.h"
#include "ui/Graphics.h"

namespace ox {

class TControl;

class PeerInput {
 public:
  PeerInput() = default;
  explicit PeerInput(TControl* control);

  // Keys by virtual key code; the modifier keys (VK_SHIFT, VK_CONTROL, VK_MENU) are
  // sent too, since the model keeps the shift state from them. `alt`: the key is
  // pressed with Alt (WM_SYSKEYDOWN / WM_SYSKEYUP).
  void KeyDown(WPARAM key, bool alt = false) const;
  void KeyUp(WPARAM key, bool alt = false) const;
  // Typed text in the system code page: one WM_CHAR per byte (a double-byte character
  // lead byte first).
  void Type(std::string_view bytes) const;
  // A character typed with Alt (accelerators).
  void SysChar(char key) const;
  // A mouse message (WM_LBUTTONDOWN, WM_MOUSEMOVE, ...) at a point of the control's
  // client area; a control without a window gets it through its parent, which routes
  // it to the control under the point.
  void Mouse(UINT message, int x, int y) const;
  // The native focus arrived at the control: the model's focus change follows.
  void Focus() const;
  // The person asks to close the form the control sits on (its close button).
  void Close() const;

 private:
  // The window the control's input goes to, and where the control sits in it; null
  // once the control is gone.
  HWND Target(TPoint* offset) const;
  void Send(UINT message, WPARAM wParam, LPARAM lParam) const;

  ComponentRef<TControl> control_;
};

}  // namespace ox
