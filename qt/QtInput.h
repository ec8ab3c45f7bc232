// A person's input on a native peer, turned into the window messages the model takes
// from any window: keys as WM_KEYDOWN / WM_CHAR (WM_SYSKEYDOWN / WM_SYSCHAR with Alt)
// with virtual-key codes and bytes of the system code page (a double-byte character
// arrives as its two bytes, as an ANSI window gets it), mouse buttons as
// WM_LBUTTONDOWN ... with client coordinates, text committed by an input method as
// characters. The native widget never acts on the input itself: the model decides,
// and its setters show the result in the peer.
#pragma once

#include <optional>
#include <vector>

#include "platform/WinMessages.h"
#include "ui/PeerInput.h"

class QEvent;

namespace ox::qtui {

struct WindowMessage {
  UINT message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const WindowMessage&) const = default;
};

// The virtual key of a Qt key code, none for keys the model has no code for.
std::optional<WPARAM> VirtualKeyOf(int qtKey);
// The messages of a key, mouse or input-method event; empty for other events.
std::vector<WindowMessage> MessagesOf(const QEvent& event);
// Hands the messages of the event to the model; answers whether the event was input
// (and so must not reach the native widget).
bool ForwardInput(const PeerInput& input, const QEvent& event);

}  // namespace ox::qtui
