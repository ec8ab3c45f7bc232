/*
 * Builds message-box requests and hands them to whichever MessageBoxService is installed, falling
 * back to a process-wide headless service that answers from a script. MessageDlg, MessageDlgPos
 * and ShowMessage build a dialog-style request through CreateMessageRequest. MessageBox builds a
 * Windows-style request from MB_ flags instead. Both kinds go through ShowMessageRequest to
 * CurrentMessageBoxService. Captions come from a mutable per-type table, and the custom type falls
 * back to the executable's name.
 */
#include "ui/Dialogs.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/Machine.h"
#include "platform/WinPath.h"
#include "ui/MessageBoxWindow.h"

namespace ox {

namespace {

// Buttons in the fixed order that CreateMessageRequest lays them out, whatever order the caller's
// set has.
constexpr std::array<TMsgDlgBtn, mbHelp + 1> kAllButtons = {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

bool IsKnownType(TMsgDlgType type) {
  return type >= mtWarning && type <= mtCustom;
}

// The caption table; the entry of mtCustom is the application title.
std::array<std::string, mtCustom + 1>& CaptionTable() {
  // The mtCustom entry is empty, so MsgDlgCaption substitutes ProgramTitle until SetMsgDlgCaption
  // gives it text. Setting it back to empty restores that fallback.
  static std::array<std::string, mtCustom + 1> table = {"Warning", "Error", "Information",
                                                        "Confirm", ""};
  return table;
}

std::string ProgramTitle() {
  // The host executable's file name with its extension removed, for example "Tool.exe" becomes
  // "Tool".
  return ChangeFileExt(ExtractFileName(HostExeName()), "");
}

MessageBoxService*& ServiceInForce() {
  // Null means no service was installed, and CurrentMessageBoxService then uses the headless one.
  static MessageBoxService* service = nullptr;
  return service;
}

// The first of the candidates that the set holds.
std::optional<TMsgDlgBtn> FirstIn(TMsgDlgButtons buttons,
                                  std::initializer_list<TMsgDlgBtn> candidates) {
  // Candidates are tried in the order given, so that order is the priority. With no candidate in
  // the set, the result is nullopt.
  for (TMsgDlgBtn button : candidates) {
    if (buttons.Contains(button)) return button;
  }
  return std::nullopt;
}

// The buttons of a MessageBox button set in layout order, with the one Escape presses.
struct BoxButtons {
  std::vector<TMsgDlgBtn> buttons;
  std::optional<TMsgDlgBtn> cancel;
};

std::optional<BoxButtons> ButtonsOfBox(unsigned flags) {
  // Types outside these six give nullopt, and MessageBox then shows nothing and returns 0.
  switch (flags & MB_TYPEMASK) {
    case MB_OK:
      return BoxButtons{{mbOK}, mbOK};
    case MB_OKCANCEL:
      return BoxButtons{{mbOK, mbCancel}, mbCancel};
    case MB_ABORTRETRYIGNORE:
      // Abort/Retry/Ignore and Yes/No have no cancel button, so Escape presses nothing in them.
      return BoxButtons{{mbAbort, mbRetry, mbIgnore}, std::nullopt};
    case MB_YESNOCANCEL:
      return BoxButtons{{mbYes, mbNo, mbCancel}, mbCancel};
    case MB_YESNO:
      return BoxButtons{{mbYes, mbNo}, std::nullopt};
    case MB_RETRYCANCEL:
      return BoxButtons{{mbRetry, mbCancel}, mbCancel};
    default:
      return std::nullopt;
  }
}

TMsgDlgType TypeOfIcon(unsigned flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return mtError;
    case MB_ICONQUESTION:
      return mtConfirmation;
    case MB_ICONEXCLAMATION:
      return mtWarning;
    case MB_ICONASTERISK:
      return mtInformation;
    default:
      // No icon, or an unlisted one, maps to mtCustom.
      return mtCustom;
  }
}

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn button) {
  static constexpr std::array<TModalResult, mbHelp + 1> kResults = {
      mrYes,    mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
      mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
  // Indexes the table by the button's own value. mbHelp and out-of-range values give mrNone
  // because they close nothing.
  return button >= mbYes && button <= mbHelp ? kResults[button] : mrNone;
}

TModalResult DefaultAnswer(const MessageBoxRequest& request) {
  // An explicit default wins. Otherwise the first button that closes the box is used, skipping
  // Help, and mrCancel is returned when none does; for example, a set of only {mbHelp} answers
  // mrCancel.
  if (request.defaultButton) return ModalResultOf(*request.defaultButton);
  auto closing = std::find_if(request.buttons.begin(), request.buttons.end(),
                              [](TMsgDlgBtn button) { return ModalResultOf(button) != mrNone; });
  return closing != request.buttons.end() ? ModalResultOf(*closing) : mrCancel;
}

void HeadlessMessageBoxes::Push(TModalResult answer, std::string textFragment) {
  // Answers are consumed first in, first out, one per shown box. The fragment must appear in that
  // box's text.
  script_.push_back({answer, std::move(textFragment)});
}

void HeadlessMessageBoxes::Reset() {
  // Clears the queued answers and the history of shown boxes alike.
  script_.clear();
  records_.clear();
}

TModalResult HeadlessMessageBoxes::Show(const MessageBoxRequest& request) {
  // A program of this process that watches boxes answers before the script.
  if (const std::optional<TModalResult> answer = AnswerByActivationHook(request)) {
    records_.push_back({request, *answer});
    return *answer;
  }
  if (script_.empty()) {
    records_.push_back({request, DefaultAnswer(request)});
    return records_.back().answer;
  }
  Scripted next = std::move(script_.front());
  script_.pop_front();
  // A mismatch consumes the scripted entry and records the box with mrNone before throwing, so the
  // next box meets the following entry.
  if (request.text.find(next.textFragment) == std::string::npos) {
    records_.push_back({request, mrNone});
    throw EMessageScriptError("Scripted answer " + std::to_string(next.answer) +
                              " was meant for a box containing \"" + next.textFragment +
                              "\", but the box says \"" + request.text + "\"");
  }
  records_.push_back({request, next.answer});
  return next.answer;
}

HeadlessMessageBoxes& HeadlessMessages() {
  static HeadlessMessageBoxes headless;
  return headless;
}

MessageBoxService& CurrentMessageBoxService() {
  MessageBoxService* service = ServiceInForce();
  // The installed service if any, else the headless singleton.
  return service ? *service : HeadlessMessages();
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
  // Returns the service actually in force, the headless one when none was installed. Passing the
  // result back, or nullptr, restores the earlier behaviour.
  MessageBoxService* previous = &CurrentMessageBoxService();
  ServiceInForce() = service;
  return previous;
}

std::string MsgDlgCaption(TMsgDlgType type) {
  if (!IsKnownType(type)) type = mtCustom;
  const std::string& caption = CaptionTable()[type];
  return type == mtCustom && caption.empty() ? ProgramTitle() : caption;
}

void SetMsgDlgCaption(TMsgDlgType type, std::string caption) {
  if (IsKnownType(type)) CaptionTable()[type] = std::move(caption);
}

MessageBoxRequest CreateMessageRequest(const std::string& text, TMsgDlgType type,
                                       TMsgDlgButtons buttons, int helpContext) {
  MessageBoxRequest request;
  request.style = MessageBoxStyle::Dialog;
  request.type = IsKnownType(type) ? type : mtCustom;
  request.caption = MsgDlgCaption(request.type);
  request.text = text;
  std::copy_if(kAllButtons.begin(), kAllButtons.end(), std::back_inserter(request.buttons),
               [buttons](TMsgDlgBtn button) { return buttons.Contains(button); });
  // Default priority is OK, then Yes, then Retry, and cancel priority is Cancel, then No, then OK.
  // For {mbYes, mbNo}, the default is Yes and Escape presses No.
  request.defaultButton = FirstIn(buttons, {mbOK, mbYes, mbRetry});
  request.cancelButton = FirstIn(buttons, {mbCancel, mbNo, mbOK});
  request.helpContext = helpContext;
  return request;
}

TModalResult ShowMessageRequest(const MessageBoxRequest& request) {
  return CurrentMessageBoxService().Show(request);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext, const std::optional<std::string>& caption) {
  // Forwards with x = y = -1.
  return MessageDlgPos(text, type, buttons, helpContext, -1, -1, caption);
}

TModalResult MessageDlgPos(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                           int helpContext, int x, int y,
                           const std::optional<std::string>& caption) {
  MessageBoxRequest request = CreateMessageRequest(text, type, buttons, helpContext);
  // An explicit caption replaces the per-type caption after the request is built.
  if (caption) request.caption = *caption;
  request.x = x;
  request.y = y;
  return ShowMessageRequest(request);
}

void ShowMessage(const std::string& text, const std::optional<std::string>& caption) {
  // mtCustom, so the caption is the program title unless one is given.
  MessageDlg(text, mtCustom, {mbOK}, 0, caption);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  std::optional<BoxButtons> set = ButtonsOfBox(flags);
  if (!set) return 0;
  MessageBoxRequest request;
  request.style = MessageBoxStyle::WindowsBox;
  request.type = TypeOfIcon(flags);
  request.caption = caption;
  request.text = text;
  request.buttons = std::move(set->buttons);
  // MB_DEFBUTTON1 to MB_DEFBUTTON4 are 0, 0x100, 0x200 and 0x300, which gives indices 0 to 3. An
  // index past the set falls back to the first button; for example, MB_YESNO | MB_DEFBUTTON3 gives
  // index 2 of 2 buttons, so Yes.
  std::size_t index = (flags & MB_DEFMASK) / MB_DEFBUTTON2;
  request.defaultButton = request.buttons[index < request.buttons.size() ? index : 0];
  request.cancelButton = set->cancel;
  request.flags = flags;
  return ShowMessageRequest(request);
}

}  // namespace ox
