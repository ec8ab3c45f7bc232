/*
 * Turns Qt key, mouse and input-method events into Windows-style window messages (MessagesOf) and
 * hands them to the model through PeerInput (ForwardInput). Text is converted with ToNarrow and
 * produced byte by byte as WM_CHAR. ForwardInput gathers those bytes back into one Type call, so a
 * multi-byte character arrives whole. Keys without a VirtualKeyOf mapping produce no key message
 * but may still type text.
 */
#include "qt/QtInput.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

#include "qt/QtText.h"

namespace ox::qtui {

namespace {

// Going through unsigned char keeps bytes of 0x80 and above at 128..255 instead of sign-extending
// them into huge values.
WPARAM Byte(char c) {
  return static_cast<unsigned char>(c);
}

void AddCharacters(std::vector<WindowMessage>& messages, const QString& text, UINT message) {
  // Each byte of the narrow encoding is a separate message, so a two-byte character yields two.
  for (char c : ToNarrow(text))
    messages.push_back({message, Byte(c), 0});
}

std::vector<WindowMessage> KeyMessages(const QKeyEvent& key) {
  std::vector<WindowMessage> messages;
  const bool alt = key.modifiers().testFlag(Qt::AltModifier);
  const std::optional<WPARAM> code = VirtualKeyOf(key.key());
  // A release sends only its key-up, never characters.
  if (key.type() == QEvent::KeyRelease) {
    if (code) messages.push_back({alt ? WM_SYSKEYUP : WM_KEYUP, *code, 0});
    return messages;
  }
  if (code) messages.push_back({alt ? WM_SYSKEYDOWN : WM_KEYDOWN, *code, 0});
  // Keys that type nothing (arrows, F-keys) come with no text; Enter, Tab, Backspace and
  // Escape type their control characters, as on Windows. Ctrl types nothing.
  if (key.modifiers().testFlag(Qt::ControlModifier)) return messages;
  QString text = key.text();
  // Qt may give these keys no text; their virtual-key codes equal the control characters (13, 8,
  // 27).
  if (text.isEmpty() && code && (*code == VK_RETURN || *code == VK_BACK || *code == VK_ESCAPE))
    text = QChar(static_cast<char16_t>(*code));
  // Delete types nothing, even when Qt supplies text for it.
  if (!text.isEmpty() && !(code && *code == VK_DELETE))
    AddCharacters(messages, text, alt ? WM_SYSCHAR : WM_CHAR);
  return messages;
}

std::vector<WindowMessage> MouseMessages(const QMouseEvent& mouse) {
  const QPoint at = mouse.position().toPoint();
  // Packs x into the low word and y into the high word; ForwardInput unpacks them as signed, so
  // negative coordinates survive.
  const LPARAM where = MAKELPARAM(at.x(), at.y());
  // Any button other than the right one, the middle included, counts as the left.
  const bool right = mouse.button() == Qt::RightButton;
  switch (mouse.type()) {
    case QEvent::MouseButtonPress:
      return {{right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, where}};
    case QEvent::MouseButtonRelease:
      return {{right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, where}};
    case QEvent::MouseButtonDblClick:
      // The second press of a double click, as Windows sends it.
      return {{right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK, 0, where}};
    case QEvent::MouseMove:
      return {{WM_MOUSEMOVE, 0, where}};
    default:
      return {};
  }
}

}  // namespace

std::optional<WPARAM> VirtualKeyOf(int qtKey) {
  // Letters and digits map to their uppercase ASCII codes, which equal the Windows virtual-key
  // codes; F1 to F12 are consecutive.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
  // Backtab (Shift+Tab) maps to plain Tab.
  static const std::pair<int, WPARAM> kKeys[] = {
      {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
      {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
  };
  for (const auto& [key, code] : kKeys)
    if (key == qtKey) return code;
  // Unmapped keys yield no virtual key.
  return std::nullopt;
}

std::vector<WindowMessage> MessagesOf(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return KeyMessages(static_cast<const QKeyEvent&>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return MouseMessages(static_cast<const QMouseEvent&>(event));
    case QEvent::InputMethod: {
      std::vector<WindowMessage> messages;
      // Committed input-method text always arrives as WM_CHAR, never as system characters.
      AddCharacters(messages, static_cast<const QInputMethodEvent&>(event).commitString(), WM_CHAR);
      return messages;
    }
    default:
      return {};
  }
}

bool ForwardInput(const PeerInput& input, const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::InputMethod:
      break;
    default:
      // Other events are left for Qt.
      return false;
  }
  // The focus is taken before delivery, so a key-down that moves it can be detected.
  const HWND focus = GetFocusWindow();
  const bool typed = event.type() == QEvent::KeyPress;
  std::string bytes;
  for (const WindowMessage& message : MessagesOf(event)) {
    switch (message.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        input.KeyDown(message.wParam, message.message == WM_SYSKEYDOWN);
        // A key the dialog handling took away (Tab moving on) types nothing: the
        // characters would go to a window that no longer has the focus.
        if (typed && GetFocusWindow() != focus) return true;
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        input.KeyUp(message.wParam, message.message == WM_SYSKEYUP);
        break;
      case WM_CHAR:
        // Characters are collected and sent once, after the loop.
        bytes += static_cast<char>(message.wParam);
        break;
      case WM_SYSCHAR:
        input.SysChar(static_cast<char>(message.wParam));
        break;
      default:
        // The remaining messages are mouse messages; coordinates are unpacked signed.
        input.Mouse(message.message, LOWORD_SIGNED(message.lParam), HIWORD_SIGNED(message.lParam));
        break;
    }
  }
  if (!bytes.empty()) input.Type(bytes);
  // Events of the listed types are consumed even when they yield no message, such as the release
  // of an unmapped key.
  return true;
}

}  // namespace ox::qtui
