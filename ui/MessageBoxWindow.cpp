#include "ui/MessageBoxWindow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinMessages.h"

namespace ox {

namespace {

// Indexed by button value; each entry is both the default caption and the window name.
constexpr std::array<const char*, mbHelp + 1> kButtonNames = {
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"};

// A window that only answers its text.
class TextWindow : public WindowProcedure {
 public:
  explicit TextWindow(std::string text) : text_(std::move(text)) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text_.size());
    if (message == WM_GETTEXT) return AnswerGetText(text_, wParam, lParam);
    // Every other message is answered with 0.
    return 0;
  }

 private:
  std::string text_;
};

class ButtonWindow : public TextWindow {
 public:
  ButtonWindow(std::string caption, TModalResult result, std::optional<TModalResult>& answer)
      : TextWindow(std::move(caption)), result_(result), answer_(answer) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A button whose result is mrNone records nothing; a later click overwrites an earlier answer.
    if ((message == BM_CLICK || message == WM_LBUTTONUP) && result_ != mrNone) answer_ = result_;
    return TextWindow::WindowProc(message, wParam, lParam);
  }

 private:
  TModalResult result_;
  std::optional<TModalResult>& answer_;
};

}  // namespace

std::optional<TModalResult> AnswerByActivationHook(const MessageBoxRequest& request) {
  std::optional<TModalResult> answer;
  TextWindow box(request.caption), text(request.text);
  // Held by pointer so each window's procedure keeps a fixed address while the vector grows.
  std::vector<std::unique_ptr<ButtonWindow>> buttons;
  const HWND window = CreateWindowHandle(&box, nullptr, "TMessageForm", "MessageBox");
  CreateWindowHandle(&text, window, "TLabel", "Message");
  for (TMsgDlgBtn button : request.buttons) {
    const auto caption = request.captions.find(button);
    buttons.push_back(std::make_unique<ButtonWindow>(
        caption != request.captions.end() ? caption->second : kButtonNames[button],
        ModalResultOf(button), answer));
    CreateWindowHandle(buttons.back().get(), window, "TButton", kButtonNames[button]);
  }
  const bool hooked = CallActivationHook(window);
  DestroyWindowHandle(window);
  // The answer is still empty when the hook ran but no button was clicked.
  return hooked ? answer : std::nullopt;
}

}  // namespace ox
