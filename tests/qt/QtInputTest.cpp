/*
 * Checks that ForwardInput turns Qt key, input-method and mouse events into the Windows-style
 * messages a control's WindowProc receives, in order. RecordingControl records every message it
 * gets except focus and destroy messages, and it moves the focus to a second control on Tab.
 * Forward clears the record, forwards one event, then gives the focus back to the recording
 * control so each case starts from the same state.
 */
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/CodePage.h"
#include "qt/QtInput.h"
#include "tests/qt/QtTestApplication.h"
#include "tests/support/TestMachine.h"
#include "ui/Controls.h"

namespace ox {
namespace {

using qtui::WindowMessage;
using Messages = std::vector<WindowMessage>;

// Records what reaches its window; Tab moves the focus away, as the dialog handling
// does.
class RecordingControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  Messages received;
  HWND elsewhere = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Focus and destroy messages go to the base class so focus tracking and teardown still work;
    // leaving them out of the record keeps the expected lists to input alone.
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_DESTROY)
      return TWinControl::WindowProc(message, wParam, lParam);
    received.push_back({message, wParam, lParam});
    // Moving the focus here lets the Tab case show that the character that follows the key-down is
    // not delivered once the control has lost focus.
    if (message == WM_KEYDOWN && wParam == VK_TAB) SetFocusWindow(elsewhere);
    return 0;
  }
};

class QtInputTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::OffscreenApplication(); }
  QtInputTest() {
    control->elsewhere = other->Handle();
    SetFocusWindow(control->Handle());
  }
  Messages Forward(const QEvent& event) {
    control->received.clear();
    EXPECT_TRUE(qtui::ForwardInput(PeerInput(control.get()), event));
    // The focus is restored after every event because the Tab case moves it away.
    SetFocusWindow(control->Handle());
    return control->received;
  }

  test::TestMachine machine;
  Owned<RecordingControl> control{new RecordingControl(nullptr)};
  Owned<TWinControl> other{new TWinControl(nullptr)};
};

TEST_F(QtInputTest, KeysArriveAsVirtualKeysAndCodePageCharacters) {
  const std::string cai = Gb("材");
  // Going through unsigned char keeps code-page bytes of 0x80 and above positive instead of
  // sign-extending them into the WPARAM.
  const auto byte = [](char c) { return static_cast<WPARAM>(static_cast<unsigned char>(c)); };
  struct Case {
    const char* name;
    QKeyEvent event;
    Messages expected;
  };
  // The expected lists show that control-character texts such as Ctrl+C's 0x03 and Delete's 0x7f
  // produce no character, that Enter still gives '\r' with empty text, that Alt turns both
  // messages into their SYS forms, and that a key with no virtual key sends only its code-page
  // bytes, lead byte first.
  const Case cases[] = {
      {"F2", {QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier}, {{WM_KEYDOWN, VK_F2, 0}}},
      {"F2 up", {QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier}, {{WM_KEYUP, VK_F2, 0}}},
      {"letter",
       {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"},
       {{WM_KEYDOWN, 'A', 0}, {WM_CHAR, 'a', 0}}},
      {"digit",
       {QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2"},
       {{WM_KEYDOWN, '2', 0}, {WM_CHAR, '2', 0}}},
      {"Enter without text",
       {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier},
       {{WM_KEYDOWN, VK_RETURN, 0}, {WM_CHAR, '\r', 0}}},
      {"Ctrl+C types nothing",
       {QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03"},
       {{WM_KEYDOWN, 'C', 0}}},
      {"Alt+S",
       {QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, "s"},
       {{WM_SYSKEYDOWN, 'S', 0}, {WM_SYSCHAR, 's', 0}}},
      {"Delete",
       {QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, "\x7f"},
       {{WM_KEYDOWN, VK_DELETE, 0}}},
      {"a Chinese character",
       {QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "材"},
       {{WM_CHAR, byte(cai[0]), 0}, {WM_CHAR, byte(cai[1]), 0}}},
      {"Tab moving the focus away types nothing",
       {QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"},
       {{WM_KEYDOWN, VK_TAB, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Forward(c.event), c.expected);
  }
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("材"));
  // A committed input-method string gives the same two code-page bytes as typed text, with no key
  // messages.
  EXPECT_EQ(Forward(composed), (Messages{{WM_CHAR, byte(cai[0]), 0}, {WM_CHAR, byte(cai[1]), 0}}));
}

TEST_F(QtInputTest, MouseButtonsArriveAtClientCoordinates) {
  // The local position (5,7) becomes the lParam, with x in the low word and y in the high word.
  const QPointF at(5, 7);
  const auto mouse = [&](QEvent::Type type, Qt::MouseButton button) {
    return QMouseEvent(type, at, at, button, button, Qt::NoModifier);
  };
  EXPECT_EQ(Forward(mouse(QEvent::MouseButtonPress, Qt::LeftButton)),
            (Messages{{WM_LBUTTONDOWN, 0, MAKELPARAM(5, 7)}}));
  EXPECT_EQ(Forward(mouse(QEvent::MouseButtonRelease, Qt::LeftButton)),
            (Messages{{WM_LBUTTONUP, 0, MAKELPARAM(5, 7)}}));
  EXPECT_EQ(Forward(mouse(QEvent::MouseButtonDblClick, Qt::LeftButton)),
            (Messages{{WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 7)}}));
  EXPECT_EQ(Forward(mouse(QEvent::MouseButtonPress, Qt::RightButton)),
            (Messages{{WM_RBUTTONDOWN, 0, MAKELPARAM(5, 7)}}));
  // Anything else is no input: the native widget handles it.
  QEvent paint(QEvent::Paint);
  // Any non-input event returns false, so the caller lets the widget handle it.
  EXPECT_FALSE(qtui::ForwardInput(PeerInput(control.get()), paint));
}

}  // namespace
}  // namespace ox
